// Another program, in a process of its own, that holds files the way
// programs beside petpack do, for the Windows tests:
//
//   holder hold FILE r|rw|rwd EVENTS   opens FILE for reading, sharing
//                                      reading, writing and deletion as
//                                      told, and holds it
//   holder scan FOLDER MS EVENTS       opens each new *.tmp and *.ZRV in
//                                      FOLDER for reading, sharing reading
//                                      and writing but not deletion, as a
//                                      virus scanner does, and holds each
//                                      for MS milliseconds
//
// It sets the event EVENTS.ready once it holds the file or scans, and ends
// when EVENTS.stop is set, closing all it holds.
#include <windows.h>

#include <cwchar>
#include <map>
#include <set>
#include <string>

namespace {

constexpr int kUsage = 2;
constexpr int kCannotStart = 3;

struct Events {
    HANDLE ready = nullptr;
    HANDLE stop = nullptr;
};

Events open_events(const std::wstring& base) {
    return {OpenEventW(EVENT_MODIFY_STATE, FALSE, (base + L".ready").c_str()),
            OpenEventW(SYNCHRONIZE, FALSE, (base + L".stop").c_str())};
}

int hold(const wchar_t* path, const std::wstring& sharing, const Events& events) {
    DWORD share = 0;
    if (sharing == L"r") {
        share = FILE_SHARE_READ;
    } else if (sharing == L"rw") {
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    } else if (sharing == L"rwd") {
        share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    } else {
        return kUsage;
    }
    const HANDLE file = CreateFileW(path, GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fwprintf(stderr, L"holder: cannot open %ls: error %lu\n", path, GetLastError());
        return kCannotStart;
    }
    SetEvent(events.ready);
    WaitForSingleObject(events.stop, INFINITE);
    CloseHandle(file);
    return 0;
}

bool is_scanned(const std::wstring& name) {
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos) {
        return false;
    }
    const std::wstring extension = name.substr(dot);
    return _wcsicmp(extension.c_str(), L".tmp") == 0 || _wcsicmp(extension.c_str(), L".ZRV") == 0;
}

// A file is new to the scanner until it has held it: a name it has not
// held, or a file put in place of one (another creation time, size or time
// of writing).
std::wstring identity(const WIN32_FIND_DATAW& found) {
    wchar_t stamp[96];
    std::swprintf(stamp, sizeof stamp / sizeof stamp[0], L"|%lx.%lx|%lx.%lx|%lx.%lx",
                  found.ftCreationTime.dwHighDateTime, found.ftCreationTime.dwLowDateTime,
                  found.ftLastWriteTime.dwHighDateTime, found.ftLastWriteTime.dwLowDateTime,
                  found.nFileSizeHigh, found.nFileSizeLow);
    return found.cFileName + std::wstring(stamp);
}

int scan(const std::wstring& folder, DWORD hold_milliseconds, const Events& events) {
    std::set<std::wstring> held_before;
    std::map<HANDLE, ULONGLONG> held;  // each file and when it was opened
    SetEvent(events.ready);
    while (WaitForSingleObject(events.stop, 1) == WAIT_TIMEOUT) {
        const ULONGLONG now = GetTickCount64();
        for (auto file = held.begin(); file != held.end();) {
            if (now - file->second >= hold_milliseconds) {
                CloseHandle(file->first);
                file = held.erase(file);
            } else {
                ++file;
            }
        }
        WIN32_FIND_DATAW found{};
        const HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (listing == INVALID_HANDLE_VALUE) {
            continue;
        }
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
                !is_scanned(found.cFileName) || held_before.count(identity(found)) != 0) {
                continue;
            }
            const HANDLE file = CreateFileW((folder + L"\\" + found.cFileName).c_str(),
                                            GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                held_before.insert(identity(found));
                held.emplace(file, now);
            }
        } while (FindNextFileW(listing, &found) != 0);
        FindClose(listing);
    }
    for (const auto& file : held) {
        CloseHandle(file.first);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        return kUsage;
    }
    const std::wstring mode = argv[1];
    const Events events = open_events(argv[4]);
    if (events.ready == nullptr || events.stop == nullptr) {
        std::fwprintf(stderr, L"holder: no events %ls: error %lu\n", argv[4], GetLastError());
        return kCannotStart;
    }
    if (mode == L"hold") {
        return hold(argv[2], argv[3], events);
    }
    if (mode == L"scan") {
        return scan(argv[2], static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)), events);
    }
    return kUsage;
}
