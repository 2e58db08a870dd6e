#include "pack/packer.hpp"

int main() { return petpack::run_packer(); }
