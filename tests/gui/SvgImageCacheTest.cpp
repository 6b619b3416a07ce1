/*
 * These tests cover SvgImageCache, which keeps rendered SVG images as records in one byte buffer
 * and persists that buffer to a file. A record begins with a header of the image length and a key
 * (content hash, device width, device height, format), followed by the image bytes; the tests read
 * this layout directly. CountingRenderer wraps the real renderer, so hits and misses show up as
 * render counts. Start builds a fresh cache over the fixture's file, as a new program start would.
 * The later tests damage, redirect or block that file and check what a start reads and what Save
 * leaves on disk.
 */
#include "gui/SvgImageCache.h"

#include "tests/support/TempFolder.h"
#include "tests/support/WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

namespace {

// The view covers the text's bytes without a terminator.
CByteBuffer Bytes(std::string_view text)
{
    return CByteBuffer(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// A 4×4 SVG in which only the fill colour varies, so red and blue are different content.
CByteBuffer Svg(std::string_view colour)
{
    return Bytes(std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="2" fill=")")
        + std::string(colour) + R"("/></svg>)");
}

// The real drawing kit, counted.
struct CountingRenderer {
    int* count;
    // Counts each call, then renders for real, so the cached images are real image bytes.
    CByteBuffer operator()(const CByteBuffer& svg, int32_t w, int32_t h, uint32_t background, SvgImageFormat format) const
    {
        ++*count;
        return rg_SVGHuiZhiLei::RenderToImageData(svg, w, h, background, format);
    }
};

class SvgImageCacheTest : public ::testing::Test {
protected:
    // A cache over the test's file, as a new start of the program would have it.
    std::unique_ptr<SvgImageCache> Start(double factor = 1.0)
    {
        // Each call makes a new cache over the same file. factor scales ByDpi sizes; 1.5 turns 24
        // into 36.
        return std::make_unique<SvgImageCache>(file, factor, CountingRenderer { &renders });
    }

    CByteBuffer Get(SvgImageCache& cache, const CByteBuffer& svg, int32_t size, uint32_t background = 0,
        SvgScaling scaling = SvgScaling::ByDpi)
    {
        // GetImage takes the SVG bytes by non-const reference and may fill them from a resource,
        // so the copy keeps the fixture's constants as they are.
        CByteBuffer copy = svg;
        // With id 0 and non-empty bytes, the bytes given are drawn.
        return cache.GetImage(0, copy, size, size, SvgImageFormat::Png, scaling, background);
    }

    std::vector<uint8_t> FileBytes() const { return TempFolder::ReadBytes(file); }

    TempFolder folder;
    CWString file = folder.Path(u"tavenor.svgs");
    int renders = 0;
    const CByteBuffer red = Svg("#ff0000");
    const CByteBuffer blue = Svg("#0000ff");
};

}

TEST_F(SvgImageCacheTest, ContentHashOfTheKey)
{
    // Keys stored by one run must match the hashes of the next, so these hash values are pinned.
    EXPECT_EQ(Bytes("abc").Hash(), 3389);
    EXPECT_EQ(CByteBuffer().Hash(), 0);
}

TEST_F(SvgImageCacheTest, AMissRendersOnceAndTheBackgroundIsNotInTheKey)
{
    auto cache = Start();
    const CByteBuffer first = Get(*cache, red, 16);
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(Get(*cache, red, 16), first);
    EXPECT_EQ(Get(*cache, red, 16, 0x00FFFFFF), first); // the image cached first serves every background
    EXPECT_EQ(renders, 1);
    // A different size or different content is a new key, and so a new render.
    Get(*cache, red, 17);
    Get(*cache, blue, 16);
    EXPECT_EQ(renders, 3);
    // Three records: red and blue at 16, which the test expects to be the same image size, plus
    // red at 17. The final Get is a hit and adds nothing.
    EXPECT_EQ(cache->Buffer().Size(), 3 * SvgImageCache::kRecordHeaderSize + first.Size() * 2 + Get(*cache, red, 17).Size());
}

TEST_F(SvgImageCacheTest, TheRecordHoldsLengthKeyAndImage)
{
    auto cache = Start();
    const CByteBuffer image = Get(*cache, red, 12);
    const CByteBuffer& buffer = cache->Buffer();
    // The header holds the image length first, then the key: content hash, device width, device
    // height and format.
    EXPECT_EQ(buffer.ReadInt(0), image.Size());
    EXPECT_EQ(buffer.ReadInt(4), red.Hash());
    EXPECT_EQ(buffer.ReadInt(8), 12);
    EXPECT_EQ(buffer.ReadInt(12), 12);
    EXPECT_EQ(buffer.ReadInt(16), 0); // PNG
    EXPECT_EQ(buffer.Mid(20, buffer.Size() - 20), image);
}

TEST_F(SvgImageCacheTest, EmptySvgBytesComeFromTheResourceAndStayWithTheCaller)
{
    auto cache = Start();
    CByteBuffer fromResource;
    // With empty bytes, the cache loads resource 516's SVG into fromResource, and the caller keeps
    // it.
    const CByteBuffer image = cache->GetImage(516, fromResource, 20, 20, SvgImageFormat::Png, SvgScaling::ByDpi, 0);
    ASSERT_FALSE(fromResource.IsEmpty());
    EXPECT_FALSE(image.IsEmpty());
    // The same bytes under another id are the same record: the id is not in the key.
    CByteBuffer same = fromResource;
    EXPECT_EQ(cache->GetImage(517, same, 20, 20, SvgImageFormat::Png, SvgScaling::ByDpi, 0), image);
    EXPECT_EQ(renders, 1);
    // No such resource: nothing to draw, remembered as an empty image.
    CByteBuffer missing;
    // An empty result is stored too, so the second call is a hit and renders stays at 2.
    EXPECT_TRUE(cache->GetImage(0, missing, 20, 20, SvgImageFormat::Png, SvgScaling::ByDpi, 0).IsEmpty());
    EXPECT_TRUE(cache->GetImage(0, missing, 20, 20, SvgImageFormat::Png, SvgScaling::ByDpi, 0).IsEmpty());
    EXPECT_EQ(renders, 2);
}

TEST_F(SvgImageCacheTest, ScaledAndUnscaledSizesAreRecordsOfTheirOwn)
{
    // With factor 1.5, a ByDpi request for 24 is stored as 24 × 1.5 = 36.
    auto cache = Start(1.5);
    Get(*cache, red, 24);
    EXPECT_EQ(cache->Buffer().ReadInt(8), 36);
    Get(*cache, red, 36, 0, SvgScaling::None); // the same device size: a hit
    EXPECT_EQ(renders, 1);
    // The offset where the next record will start.
    const int32_t second = cache->Buffer().Size();
    Get(*cache, red, 24, 0, SvgScaling::None);
    EXPECT_EQ(renders, 2);
    // Unscaled 24 gets a record of its own, read here at that record's width field.
    EXPECT_EQ(cache->Buffer().ReadInt(second + 8), 24);
}

TEST_F(SvgImageCacheTest, ASecondStartRendersNothingAndWritesNothing)
{
    auto first = Start();
    const CByteBuffer image = Get(*first, red, 16);
    Get(*first, blue, 16);
    EXPECT_TRUE(first->Save());
    EXPECT_FALSE(first->Save()); // nothing new since the write
    const std::vector<uint8_t> written = FileBytes();
    // The file is the buffer byte for byte.
    EXPECT_EQ(written, first->Buffer().Vector());

    renders = 0;
    auto second = Start();
    // Loaded from the file: the same image bytes, with no render.
    EXPECT_EQ(Get(*second, red, 16), image);
    Get(*second, blue, 16);
    EXPECT_EQ(renders, 0);
    // Nothing was added, so Save leaves the file as it was.
    EXPECT_FALSE(second->Save());
    EXPECT_EQ(FileBytes(), written);

    // One miss rewrites the whole file with the new record at its end.
    Get(*second, red, 8);
    EXPECT_TRUE(second->Save());
    const std::vector<uint8_t> grown = FileBytes();
    ASSERT_GT(grown.size(), written.size());
    // The old file is an exact prefix of the new one.
    EXPECT_TRUE(std::equal(written.begin(), written.end(), grown.begin()));
}

TEST_F(SvgImageCacheTest, SavingBeforeAnyRequestLeavesTheFileAlone)
{
    // Three bytes are too short for a header. Even so, Save with no request made leaves them
    // untouched.
    TempFolder::WriteBytes(file, { 1, 2, 3 });
    auto cache = Start();
    EXPECT_FALSE(cache->Save());
    EXPECT_EQ(FileBytes(), (std::vector<uint8_t> { 1, 2, 3 }));
}

TEST_F(SvgImageCacheTest, DamagedFilesAreRepaired)
{
    auto first = Start();
    Get(*first, red, 16);
    Get(*first, blue, 16);
    ASSERT_TRUE(first->Save());
    const std::vector<uint8_t> whole = FileBytes();
    // The byte length of the first record: header plus red's image.
    const size_t firstRecord = SvgImageCache::kRecordHeaderSize + static_cast<size_t>(first->Buffer().ReadInt(0));

    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(300);
    for (auto& byte : noise)
        byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> noisyTail(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(firstRecord));
    noisyTail.insert(noisyTail.end(), { 0xFF, 0xFF, 0xFF, 0x7F }); // a length far past the end
    noisyTail.insert(noisyTail.end(), noise.begin(), noise.end());

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int rendersExpected;
    };
    // rendersExpected is 1 where red's record survives ahead of the damage, and 2 where nothing
    // readable comes first.
    const Case cases[] = {
        { "cut inside the last image", std::vector<uint8_t>(whole.begin(), whole.end() - 5), 1 },
        { "cut inside the last header", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(firstRecord) + 7), 1 },
        { "random bytes", noise, 2 },
        { "a wild length after a good record", noisyTail, 1 },
        { "a negative length", { 0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 }, 2 },
    };
    for (const auto& c : cases) {
        TempFolder::WriteBytes(file, c.file);
        renders = 0;
        auto damaged = Start();
        Get(*damaged, red, 16);
        Get(*damaged, blue, 16);
        EXPECT_EQ(renders, c.rendersExpected) << c.name;
        // Each case added at least one record, so Save writes.
        EXPECT_TRUE(damaged->Save()) << c.name;

        // The repaired file is whole again: a third start finds everything.
        renders = 0;
        auto repaired = Start();
        Get(*repaired, red, 16);
        Get(*repaired, blue, 16);
        EXPECT_EQ(renders, 0) << c.name;
        EXPECT_FALSE(repaired->Save()) << c.name;
    }
}

TEST_F(SvgImageCacheTest, KeysAreFoundAtRecordStartsOnly)
{
    // An image whose bytes hold a length and the key of a later request: read
    // as one stream, the request would return the bytes behind it.
    auto probe = Start();
    Get(*probe, red, 16);
    // Bytes 4 to 19 of the probe's buffer are red's key at 16.
    const CByteBuffer key = probe->Buffer().Mid(4, 16);

    CByteBuffer planted;
    const int32_t fakeLength = 4;
    // planted holds a length of 4, red's key and then "JUNK", shaped like a record header sitting
    // inside an image.
    planted.Append(&fakeLength, 4).Append(key.Bytes()).Append(Bytes("JUNK").Bytes());
    CByteBuffer file0;
    const int32_t length = planted.Size();
    const int32_t otherKey[4] = { 1, 2, 3, 0 };
    // The file holds one record under another key, with planted as its image bytes.
    file0.Append(&length, 4).Append(otherKey, 16).Append(planted.Bytes());
    TempFolder::WriteBytes(file, file0.Vector());

    renders = 0;
    auto cache = Start();
    const CByteBuffer image = Get(*cache, red, 16);
    EXPECT_EQ(renders, 1);
    // A render, and an image other than "JUNK", show the key inside the image bytes was not
    // matched.
    EXPECT_NE(image, Bytes("JUNK"));
    EXPECT_EQ(image, Get(*probe, red, 16));
}

TEST_F(SvgImageCacheTest, AFailedWriteIsTriedAgainAtTheNextSave)
{
    // A file where the cache's folder should be: the folder cannot be made.
    const CWString blocked = folder.Path(u"blocked");
    TempFolder::WriteBytes(blocked, { 0 });
    SvgImageCache cache(blocked + u"/tavenor.svgs", 1.0, CountingRenderer { &renders });
    CByteBuffer svg = red;
    cache.GetImage(0, svg, 10, 10, SvgImageFormat::Png, SvgScaling::ByDpi, 0);
    // The folder cannot be created, so Save fails.
    EXPECT_FALSE(cache.Save());
    // Once the blocking file is removed, the next Save writes, so the unwritten record was kept
    // for it.
    std::filesystem::remove(NativePath(blocked));
    EXPECT_TRUE(cache.Save());
    EXPECT_EQ(TempFolder::ReadBytes(blocked + u"/tavenor.svgs"), cache.Buffer().Vector());
}

TEST_F(SvgImageCacheTest, TheProcessWideCacheCanBeReplaced)
{
    // ScopedSvgImageCache puts this cache in place of the process-wide one for the test's span.
    ScopedSvgImageCache scoped(Start());
    // RenderSvgResource goes through the replacement, so the second call is a hit.
    const CByteBuffer image = RenderSvgResource(516, 20, 20);
    EXPECT_FALSE(image.IsEmpty());
    EXPECT_EQ(RenderSvgResource(516, 20, 20), image);
    EXPECT_EQ(renders, 1);
    SaveSvgImageCache();
    EXPECT_FALSE(FileBytes().empty());
}

namespace {

namespace fs = std::filesystem;

// The names in a folder, hidden ones included.
std::vector<std::string> NamesIn(const fs::path& folder)
{
    // directory_iterator lists dot files too, and sorting makes the comparison ignore listing
    // order.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}

TEST_F(SvgImageCacheTest, ALinkAtTheCachesNameIsReplacedAndTheFileBehindItKept)
{
    // An earlier cache of the user's: read through the link, it warms the start.
    auto earlier = Start();
    Get(*earlier, red, 16);
    const std::vector<uint8_t> earlierCache = earlier->Buffer().Vector();
    // renders is 1 only when the link leads to an earlier cache holding red; the user's bytes and
    // a missing target give no records.
    const struct {
        const char* name;
        std::optional<std::vector<uint8_t>> behind; // none: the link leads nowhere
        int renders;
    } cases[] = {
        { "a file of the user's", std::vector<uint8_t> { 'm', 'i', 'n', 'e', '\n' }, 2 },
        { "an earlier cache", earlierCache, 1 },
        { "nothing", std::nullopt, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder elsewhere;
        const fs::path target = elsewhere.Native() / "kept.bin";
        if (c.behind)
            TempFolder::WriteBytes(PathFromNative(target), *c.behind);
        fs::remove(NativePath(file));
        fs::create_symlink(target, NativePath(file));

        renders = 0;
        // The start reads through the link.
        auto cache = Start();
        Get(*cache, red, 16);
        Get(*cache, blue, 16);
        EXPECT_EQ(renders, c.renders);
        EXPECT_TRUE(cache->Save());

        // After Save the name holds a regular file, and the link's target keeps its bytes or stays
        // absent.
        EXPECT_FALSE(fs::is_symlink(NativePath(file))) << "the link was written through";
        EXPECT_EQ(FileBytes(), cache->Buffer().Vector());
        if (c.behind) {
            EXPECT_EQ(TempFolder::ReadBytes(PathFromNative(target)), *c.behind);
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "a file was made where the link pointed";
        }
        // Only the cache's own name remains in the folder.
        EXPECT_EQ(NamesIn(folder.Native()), std::vector<std::string> { "tavenor.svgs" }) << "a hidden file was left";
    }
}

TEST_F(SvgImageCacheTest, AFolderThatTakesNoFileKeepsWhatItHeld)
{
    TempFolder elsewhere;
    const fs::path userFile = elsewhere.Native() / "mine.txt";
    TempFolder::WriteBytes(PathFromNative(userFile), { 'm', 'i', 'n', 'e' });
    const std::vector<uint8_t> oldCache = { 9, 9, 9 };
    const struct {
        const char* name;
        bool link; // else an old cache file at the name
    } cases[] = { { "an old cache", false }, { "a link to a file of the user's", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(NativePath(file));
        if (c.link)
            fs::create_symlink(userFile, NativePath(file));
        else
            TempFolder::WriteBytes(file, oldCache);
        auto cache = Start();
        Get(*cache, red, 16);

        // Read and search without write on the folder, so no entry can be created or renamed in
        // it.
        fs::permissions(folder.Native(), fs::perms::owner_read | fs::perms::owner_exec);
        {
            // Binding reports whether the permission bits apply here. If they do not, the folder
            // is restored and the test is skipped.
            WithoutPermissionOverride bound;
            if (!bound.Binding()) {
                fs::permissions(folder.Native(), fs::perms::owner_all);
                GTEST_SKIP() << "the permission bits cannot be made to bind this test";
            }
            // Save must fail and leave what was there.
            EXPECT_FALSE(cache->Save());
        }
        // Write access is restored before the next case recreates the name.
        fs::permissions(folder.Native(), fs::perms::owner_all);

        // A link is still a link, and an old cache keeps its bytes.
        EXPECT_EQ(fs::is_symlink(NativePath(file)), c.link);
        EXPECT_EQ(TempFolder::ReadBytes(PathFromNative(userFile)), (std::vector<uint8_t> { 'm', 'i', 'n', 'e' }));
        if (!c.link) {
            EXPECT_EQ(FileBytes(), oldCache);
        }
        EXPECT_EQ(NamesIn(folder.Native()), std::vector<std::string> { "tavenor.svgs" }) << "a hidden file was left";
    }
}
