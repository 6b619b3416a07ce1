// The SVG image cache with 1,000 records, the size of a cache that has seen
// many icons at many sizes: a hit through the index of record starts, beside
// the whole-buffer byte scan that a cache without an index needs for the same
// answer; a miss, with a stand-in renderer (the cache's own cost) and with the
// SVG drawing kit (what a miss costs in the program); and the start-up load.
#include "platform/FileSystem.h"
#include "gui/SvgImageCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kRecords = 1000;
constexpr int kImageBytes = 1500; // an encoded 24 x 24 icon

CByteBuffer Text(const std::string& text)
{
    return CByteBuffer(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

CByteBuffer IconSvg(int i)
{
    return Text(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><circle cx="12" cy="12" r=")"
        + std::to_string(2 + i % 9) + R"(" fill="#27ae60"/><path d="M6 12 L10 16 L18 8" stroke="#fff" stroke-width="2"/>)"
        + "<!-- " + std::to_string(i) + " --></svg>");
}

// An image whose bytes tell which request it answers.
CByteBuffer StandInImage(const CByteBuffer& svg, int32_t width, int32_t, uint32_t, SvgImageFormat)
{
    const auto tag = static_cast<uint8_t>(svg.Hash() ^ width);
    return CByteBuffer(std::vector<uint8_t>(kImageBytes, tag));
}

// A cache file of 1,000 records, written once for the whole run.
class CacheFile {
public:
    CacheFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumaset-bench-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        SvgImageCache cache(Path(), 1.0, &StandInImage);
        for (int i = 0; i < kRecords; ++i) {
            CByteBuffer svg = IconSvg(i);
            cache.GetImage(0, svg, 24, 24, SvgImageFormat::Png, SvgScaling::ByDpi, 0);
        }
        cache.Save();
    }
    ~CacheFile() { std::filesystem::remove_all(m_folder); }
    CWString Path() const { return PathFromNative(m_folder / "tavenor.svgs"); }

private:
    std::filesystem::path m_folder;
};

const CacheFile& SharedFile()
{
    static CacheFile file;
    return file;
}

// A fresh start of the program over the file: loaded and indexed at the first request.
std::unique_ptr<SvgImageCache> StartedCache(SvgRenderer renderer = &StandInImage)
{
    auto cache = std::make_unique<SvgImageCache>(SharedFile().Path(), 1.0, std::move(renderer));
    CByteBuffer svg = IconSvg(0);
    cache->GetImage(0, svg, 24, 24, SvgImageFormat::Png, SvgScaling::ByDpi, 0);
    return cache;
}

// The key bytes of a request, as they stand in a record.
CByteBuffer KeyOf(const CByteBuffer& svg, int32_t size)
{
    const int32_t key[4] = { svg.Hash(), size, size, 0 };
    CByteBuffer bytes;
    bytes.Append(key, sizeof key);
    return bytes;
}

void CacheHitIndexed(benchmark::State& state)
{
    auto cache = StartedCache();
    CByteBuffer svg = IconSvg(kRecords - 1); // the last record: the far end of a scan
    const CByteBuffer expected = StandInImage(svg, 24, 24, 0, SvgImageFormat::Png);
    for (auto _ : state) {
        CByteBuffer image = cache->GetImage(0, svg, 24, 24, SvgImageFormat::Png, SvgScaling::ByDpi, 0);
        benchmark::DoNotOptimize(image.Data());
        if (image != expected)
            state.SkipWithError("the hit returned other bytes");
    }
}
BENCHMARK(CacheHitIndexed);

// The same answer found by searching the whole buffer for the key bytes.
void CacheHitByteScan(benchmark::State& state)
{
    auto cache = StartedCache();
    const CByteBuffer& buffer = cache->Buffer();
    const CByteBuffer svg = IconSvg(kRecords - 1);
    const CByteBuffer key = KeyOf(svg, 24);
    const CByteBuffer expected = StandInImage(svg, 24, 24, 0, SvgImageFormat::Png);
    for (auto _ : state) {
        const int32_t at = buffer.Find(key.Bytes());
        CByteBuffer image = buffer.Mid(at + 16, buffer.ReadInt(at - 4));
        benchmark::DoNotOptimize(image.Data());
        if (image != expected)
            state.SkipWithError("the scan found other bytes");
    }
}
BENCHMARK(CacheHitByteScan);

// Each request a size not yet cached: the miss, the record appended, the index grown.
void CacheMissStandIn(benchmark::State& state)
{
    auto cache = StartedCache();
    CByteBuffer svg = IconSvg(0);
    int32_t size = 1000;
    for (auto _ : state) {
        CByteBuffer image = cache->GetImage(0, svg, size, size, SvgImageFormat::Png, SvgScaling::ByDpi, 0);
        if (image.Size() != kImageBytes)
            state.SkipWithError("the miss returned no image");
        ++size;
    }
}
BENCHMARK(CacheMissStandIn);

void CacheMissRendered(benchmark::State& state)
{
    auto cache = StartedCache(&rg_SVGHuiZhiLei::RenderToImageData);
    CByteBuffer svg = IconSvg(1);
    int32_t tint = 1;
    for (auto _ : state) {
        // A new SVG each time, so every request renders a 24 x 24 PNG.
        svg = IconSvg(kRecords + tint++);
        CByteBuffer image = cache->GetImage(0, svg, 24, 24, SvgImageFormat::Png, SvgScaling::ByDpi, 0);
        if (image.Size() < 8 || image.ByteAt(1) != 'P')
            state.SkipWithError("the miss rendered no PNG");
    }
}
BENCHMARK(CacheMissRendered);

// A program start: the file read and its 1,000 records indexed.
void CacheLoad(benchmark::State& state)
{
    for (auto _ : state) {
        auto cache = StartedCache();
        if (cache->Buffer().Size() != kRecords * (SvgImageCache::kRecordHeaderSize + kImageBytes))
            state.SkipWithError("the load lost records");
    }
}
BENCHMARK(CacheLoad);

}
