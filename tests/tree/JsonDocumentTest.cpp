/*
 * Tests the rg_TavenorJSONLei document and its rg_TavenorJSONJieDian tree through their stream,
 * clone and equality methods. Small helpers build single nodes and hand-written nested streams.
 * Each test then loads, copies or saves and compares child counts, fields or the stream's error
 * code. One case checks that a stream nesting 10000 levels deep fails with kShortRead and leaves
 * only a one-level node.
 */
#include "../support/TempFolder.h"
#include "tree/JsonDocument.h"

#include <gtest/gtest.h>

namespace {

using rg_TavenorJSON_package::rg_TavenorJSONJieDian;
using rg_TavenorJSON_package::rg_TavenorJSONLei;

// Builds a childless node with the given first text and a fixed nonzero OpaqueValue, so copies and
// comparisons see a field that differs from a default node.
rg_TavenorJSONJieDian Node(const char16_t* text)
{
    rg_TavenorJSONJieDian node;
    node.FirstText = text;
    node.OpaqueValue = 0x1122334455667788;
    return node;
}

// The stream of a node whose first child has a first child, `depth` nodes
// deep, written byte by byte: a damaged or hostile stream need not come from
// objects that could ever be saved.
std::vector<uint8_t> NestedNodes(int32_t depth)
{
    CObjectStream stream;
    const std::string_view name = rg_TavenorJSONJieDian::kClassName;
    auto fieldsBeforeChildren = [&] {
        for (int32_t field : { 0, 0, 0 }) // first integer, empty first and second text
            stream.WriteScalar(field);
    };
    auto fieldsAfterChildren = [&] {
        stream.WriteScalar(int32_t { 0 });
        stream.WriteScalar(int64_t { 0 });
    };
    // Each outer level writes its leading fields, a child count of 1, then the class name as a
    // length-prefixed byte string. The next level's fields then follow directly as that child's
    // body.
    for (int32_t level = 1; level < depth; ++level) {
        fieldsBeforeChildren();
        stream.WriteScalar(int32_t { 1 });
        stream.WriteScalar(static_cast<int32_t>(name.size()));
        stream.WriteBytes(name.data(), name.size());
    }
    // The innermost node gets a child count of 0, and the trailing fields of every level are then
    // written innermost first, closing each nesting. For depth 1 the first loop runs zero times,
    // so only these lines write a single node.
    fieldsBeforeChildren();
    stream.WriteScalar(int32_t { 0 });
    for (int32_t level = 0; level < depth; ++level)
        fieldsAfterChildren();
    return stream.Bytes();
}

// Counts levels by following first children: a childless node gives 1, and a chain of two gives 2.
int32_t Depth(const rg_TavenorJSONJieDian& node)
{
    int32_t depth = 1;
    for (const rg_TavenorJSONJieDian* at = &node; at->Children.Count() > 0; ++depth)
        at = static_cast<const rg_TavenorJSONJieDian*>(at->Children.At(0));
    return depth;
}

TEST(JsonDocumentTest, NodesNestedTooDeepFailTheLoadInsteadOfTheStack)
{
    const struct {
        int32_t depth;
        bool loads;
    } cases[] = { { 1, true }, { 200, true }, { 10000, false } };
    for (const auto& c : cases) {
        CObjectStream stream(NestedNodes(c.depth));
        rg_TavenorJSONJieDian node;
        node.LoadFromStream(stream);
        EXPECT_EQ(stream.Error(), c.loads ? 0 : CObjectStream::kShortRead) << c.depth;
        EXPECT_EQ(Depth(node), c.loads ? c.depth : 1) << c.depth;
    }
}

TEST(JsonDocumentTest, NewDocumentHasAnEmptyRootAnd10240)
{
    rg_TavenorJSONLei document;
    EXPECT_EQ(document.Root.Children.Count(), 0);
    EXPECT_EQ(document.SecondInteger, 10240);
    EXPECT_TRUE(document.Root.IsEqual(rg_TavenorJSONJieDian()));
    EXPECT_EQ(rg_TavenorJSONLei::ClassInfo().name, "rg_TavenorJSON_package::rg_TavenorJSONLei");
}

TEST(JsonDocumentTest, CopyHasSeparateEqualChildrenAndSharesTheFile)
{
    TempFolder folder;
    rg_TavenorJSONLei document;
    CWString path = folder.Path(u"doc.json");
    TempFolder::WriteBytes(path, { '{', '}' });
    ASSERT_TRUE(document.File.Open(path, FileOpenMode::ReadOnly));
    rg_TavenorJSONJieDian child = Node(u"a");
    child.Children.Add(Node(u"grandchild"));
    document.Root.Children.Add(child);
    document.Root.Children.Add(Node(u"b"));

    // Clone's result is cast back to the document type. Each copied child must be a different
    // object that still compares equal to its original.
    auto copy = document.Clone();
    auto& copied = static_cast<rg_TavenorJSONLei&>(*copy);
    ASSERT_EQ(copied.Root.Children.Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_NE(copied.Root.Children.At(i), document.Root.Children.At(i));
        EXPECT_TRUE(copied.Root.Children.At(i)->IsEqual(*document.Root.Children.At(i)));
    }
    EXPECT_TRUE(copied.IsEqual(document));
    // Closing the original's File also closes the copy's, so the two share one open file rather
    // than each holding its own.
    EXPECT_TRUE(copied.File.IsOpen());
    document.File.Close();
    EXPECT_FALSE(copied.File.IsOpen());
}

TEST(JsonDocumentTest, StreamRoundTripAndCutStream)
{
    rg_TavenorJSONLei document;
    document.FirstText = u"标题";
    document.Characters.Add(u'字');
    document.Root.Children.Add(Node(u"child"));
    document.SecondBuffer = CByteBuffer { 1, 2, 3 };
    document.FourthInteger = -5;
    CObjectStream stream;
    document.SaveToStream(stream);

    rg_TavenorJSONLei loaded;
    CObjectStream whole(stream.Bytes());
    loaded.LoadFromStream(whole);
    EXPECT_EQ(whole.Error(), 0);
    EXPECT_EQ(loaded.FirstText, document.FirstText);
    EXPECT_EQ(loaded.Characters.Items(), document.Characters.Items());
    EXPECT_TRUE(loaded.Root.IsEqual(document.Root));
    EXPECT_EQ(loaded.FourthInteger, -5);

    // The saved bytes minus their last 3 are loaded into a fresh document, and the test pins the
    // error reported for that truncation at -3.
    std::vector<uint8_t> cut(stream.Bytes().begin(), stream.Bytes().end() - 3);
    CObjectStream shortStream(cut);
    rg_TavenorJSONLei partial;
    partial.LoadFromStream(shortStream);
    EXPECT_EQ(shortStream.Error(), -3);
}

}
