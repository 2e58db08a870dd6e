#include "petpack/packer.hpp"

int main() { return petpack::run_packer(); }
