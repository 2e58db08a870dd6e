// Another program that holds files while a test runs: tests/wine/holder.cpp,
// started in a process of its own, as a virus scanner or an editor would be.
// Windows only.
#pragma once

#ifdef _WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pet::test {

class Holder {
public:
    // Holds the file open for reading, sharing what `sharing` says: "r",
    // "rw" or "rwd" (reading, writing, deletion).
    static Holder hold(const std::filesystem::path& file, const std::string& sharing);
    // Holds each new *.tmp and *.ZRV in the folder for `milliseconds`, as it
    // sees it, without sharing deletion.
    static Holder scan(const std::filesystem::path& folder, unsigned milliseconds);

    // Stops the holder, which closes everything it holds, and waits for it.
    ~Holder();
    Holder(Holder&& other) noexcept;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    Holder& operator=(Holder&&) = delete;

    // Whether it is holding: it started and is ready.
    explicit operator bool() const { return process_ != nullptr; }

private:
    Holder() = default;
    void start(const std::wstring& arguments);

    void* process_ = nullptr;
    void* ready_ = nullptr;
    void* stop_ = nullptr;
};

}  // namespace pet::test

#endif
