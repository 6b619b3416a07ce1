#pragma once

#include "platform/CWString.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its content.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumaset-test-XXXXXX").string();
        // A folder that could not be made must fail the test plainly, not
        // hand an empty path to code that would write beside the test.
        const char* made = ::mkdtemp(pattern.data());
        if (made == nullptr)
            throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
        m_path = made;
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Native() const { return m_path; }
    CWString Path() const { return PathFromNative(m_path); }
    CWString Path(std::u16string_view relative) const { return Path() + u"/" + CWString(relative); }

    static void WriteBytes(const CWString& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static std::vector<uint8_t> ReadBytes(const CWString& path)
    {
        std::ifstream in(NativePath(path), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path m_path;
};
