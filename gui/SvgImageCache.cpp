#include "gui/SvgImageCache.h"

#include "platform/FileReadWrite.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/Resources.h"
#include "gui/DpiScale.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr char16_t kCacheFileName[] = u"tavenor.svgs";

void PutInt(uint8_t* at, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t TruncatedScale(int32_t value, double factor)
{
    return static_cast<int32_t>(std::clamp(value * factor, -2147483648.0, 2147483647.0));
}

bool CreateParentFolder(const CWString& path)
{
    const auto parent = NativePath(path).parent_path();
    return parent.empty() || CreateDirectoryPath(PathFromNative(parent));
}

std::unique_ptr<SvgImageCache>& SharedSlot()
{
    static std::unique_ptr<SvgImageCache> slot;
    return slot;
}

// Created on the first use, with the program folder and the scale factor of
// that moment: later changes of either are not seen.
SvgImageCache& SharedCache()
{
    auto& slot = SharedSlot();
    if (!slot)
        slot = std::make_unique<SvgImageCache>(ProgramFolder() + kCacheFileName, DpiScaleFactor());
    return *slot;
}

}

size_t SvgImageCache::KeyHash::operator()(const Key& key) const
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

SvgImageCache::SvgImageCache(CWString filePath, double scaleFactor, SvgRenderer renderer)
    : m_filePath(std::move(filePath))
    , m_scaleFactor(scaleFactor >= 1.0 ? scaleFactor : 1.0)
    , m_renderer(std::move(renderer))
{
}

CByteBuffer SvgImageCache::GetImage(int32_t resourceId, CByteBuffer& svg, int32_t width, int32_t height,
    SvgImageFormat format, SvgScaling scaling, uint32_t background)
{
    LoadOnce();
    if (svg.IsEmpty())
        LoadResourceData(resourceId, svg, kResourceTypeRcData);
    if (scaling == SvgScaling::ByDpi) {
        width = TruncatedScale(width, m_scaleFactor);
        height = TruncatedScale(height, m_scaleFactor);
    }
    const Key key = MakeKey(svg, width, height, format);
    if (const auto found = m_index.find(key); found != m_index.end())
        return m_buffer.Mid(found->second.offset, found->second.size);
    CByteBuffer image = m_renderer(svg, width, height, background, format);
    Append(key, image);
    return image;
}

bool SvgImageCache::Save()
{
    const int32_t hash = m_buffer.Hash();
    if (hash == m_recordedHash)
        return false;
    // The cache is the program's own: a link at its name, made by whoever,
    // must not get the cache written into the file it points to.
    if (!CreateParentFolder(m_filePath) || !ReplaceFileAtName(m_filePath, m_buffer.Bytes()))
        return false;
    // Only a file that holds the buffer may stop the next save: a failed
    // write is tried again.
    m_recordedHash = hash;
    return true;
}

// The file is read once, even when it cannot be: a missing file is an empty cache.
void SvgImageCache::LoadOnce()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_buffer = CByteBuffer::FromFile(m_filePath);
    m_recordedHash = m_buffer.Hash();
    IndexRecords();
}

// Keys are found at record starts only, so bytes of an image can never pass
// for a key. A record whose length is negative or runs past the end leaves no
// way to find the next one: from there on the file is damage and is dropped,
// and the next save writes the repaired buffer.
void SvgImageCache::IndexRecords()
{
    const int32_t size = m_buffer.Size();
    int32_t at = 0;
    while (size - at >= kRecordHeaderSize) {
        const int32_t length = m_buffer.ReadInt(at);
        if (length < 0 || length > size - at - kRecordHeaderSize)
            break;
        Key key;
        std::memcpy(key.data(), m_buffer.Data() + at + 4, key.size());
        // The first record of a key is the one that counts.
        m_index.try_emplace(key, Entry { at + kRecordHeaderSize, length });
        at += kRecordHeaderSize + length;
    }
    m_buffer.Resize(at);
}

SvgImageCache::Key SvgImageCache::MakeKey(const CByteBuffer& svg, int32_t width, int32_t height,
    SvgImageFormat format) const
{
    Key key;
    PutInt(key.data(), svg.Hash());
    PutInt(key.data() + 4, width);
    PutInt(key.data() + 8, height);
    PutInt(key.data() + 12, static_cast<int32_t>(format));
    return key;
}

void SvgImageCache::Append(const Key& key, const CByteBuffer& image)
{
    // A buffer at the int32 limit keeps what it has: the image is still returned.
    if (image.Size() > INT32_MAX - kRecordHeaderSize - m_buffer.Size())
        return;
    uint8_t length[4];
    PutInt(length, image.Size());
    m_buffer.Append(length, sizeof length);
    m_buffer.Append(key.data(), key.size());
    m_index.try_emplace(key, Entry { m_buffer.Size(), image.Size() });
    m_buffer.Append(image.Bytes());
}

CByteBuffer GetSvgImage(int32_t resourceId, CByteBuffer& svg, int32_t width, int32_t height, SvgImageFormat format,
    SvgScaling scaling, uint32_t background)
{
    return SharedCache().GetImage(resourceId, svg, width, height, format, scaling, background);
}

CByteBuffer RenderSvgResource(int32_t resourceId, int32_t width, int32_t height)
{
    CByteBuffer svg;
    return GetSvgImage(resourceId, svg, width, height, SvgImageFormat::Png, SvgScaling::ByDpi, 0);
}

void SaveSvgImageCache()
{
    SharedCache().Save();
}

ScopedSvgImageCache::ScopedSvgImageCache(std::unique_ptr<SvgImageCache> cache)
    : m_previous(std::exchange(SharedSlot(), std::move(cache)))
{
}

ScopedSvgImageCache::~ScopedSvgImageCache()
{
    SharedSlot() = std::move(m_previous);
}
