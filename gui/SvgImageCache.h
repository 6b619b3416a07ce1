#pragma once

#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "gui/SvgKit.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

// Whether a request's size is in logical pixels (multiplied by the scale
// factor, truncated) or already in device pixels.
enum class SvgScaling {
    ByDpi,
    None,
};

// Draws an SVG at a size over a background in a format: the SVG drawing kit in
// the program, a counting stand-in in tests.
using SvgRenderer = std::function<CByteBuffer(const CByteBuffer& svg, int32_t width, int32_t height,
    uint32_t background, SvgImageFormat format)>;

// Every image that was ever rendered from an SVG, kept between runs so that a
// warm start renders nothing. The file holds records back to back, each a
// little-endian int32 image length N, the 16-byte key (SVG content hash,
// device width, device height, format code, int32 each) and N image bytes.
// The background is not in the key: the first image cached for a key serves
// every background.
class SvgImageCache {
public:
    static constexpr int32_t kRecordHeaderSize = 20;

    SvgImageCache(CWString filePath, double scaleFactor, SvgRenderer renderer = &rg_SVGHuiZhiLei::RenderToImageData);

    // The encoded image of the SVG at the size. Empty SVG bytes are first filled
    // from the program resource of that id (type 10), and the caller keeps them,
    // so passing the same buffer again needs no resource. An SVG that does not
    // render is remembered as an empty image.
    CByteBuffer GetImage(int32_t resourceId, CByteBuffer& svg, int32_t width, int32_t height, SvgImageFormat format,
        SvgScaling scaling, uint32_t background);
    // Writes the file when records were added (or a damaged tail dropped) since
    // it was read or last written, whole, under a hidden name that is then
    // renamed to the file's: a link at that name is replaced by the cache and
    // the file behind it left alone (it is read, though: reading harms
    // nothing). A failed write leaves what was there. True when the file was
    // written.
    bool Save();

    // Everything the file would hold now; for inspection.
    const CByteBuffer& Buffer() const { return m_buffer; }

private:
    using Key = std::array<uint8_t, 16>;
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    // Where a record's image lies in the buffer.
    struct Entry {
        int32_t offset;
        int32_t size;
    };

    void LoadOnce();
    void IndexRecords();
    Key MakeKey(const CByteBuffer& svg, int32_t width, int32_t height, SvgImageFormat format) const;
    void Append(const Key& key, const CByteBuffer& image);

    CWString m_filePath;
    double m_scaleFactor;
    SvgRenderer m_renderer;
    bool m_loaded = false;
    int32_t m_recordedHash = 0;
    CByteBuffer m_buffer;
    std::unordered_map<Key, Entry, KeyHash> m_index;
};

// The process-wide cache: file "tavenor.svgs" in the program folder, read on
// the first request, with the scale factor of that moment.
CByteBuffer GetSvgImage(int32_t resourceId, CByteBuffer& svg, int32_t width, int32_t height, SvgImageFormat format,
    SvgScaling scaling, uint32_t background);
// A program resource as a PNG at a logical size, transparent.
CByteBuffer RenderSvgResource(int32_t resourceId, int32_t width, int32_t height);
// Called once the main window closes, after the settings are saved.
void SaveSvgImageCache();

// Puts a cache in place of the process-wide one for the lifetime of this
// object (tests count renders with it), then restores the previous one.
class ScopedSvgImageCache {
public:
    explicit ScopedSvgImageCache(std::unique_ptr<SvgImageCache> cache);
    ~ScopedSvgImageCache();
    ScopedSvgImageCache(const ScopedSvgImageCache&) = delete;
    ScopedSvgImageCache& operator=(const ScopedSvgImageCache&) = delete;

private:
    std::unique_ptr<SvgImageCache> m_previous;
};
