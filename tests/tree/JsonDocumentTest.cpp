#include "../support/TempFolder.h"
#include "tree/JsonDocument.h"

#include <gtest/gtest.h>

namespace {

using rg_TavenorJSON_package::rg_TavenorJSONJieDian;
using rg_TavenorJSON_package::rg_TavenorJSONLei;

rg_TavenorJSONJieDian Node(const char16_t* text)
{
    rg_TavenorJSONJieDian node;
    node.FirstText = text;
    node.OpaqueValue = 0x1122334455667788;
    return node;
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

    auto copy = document.Clone();
    auto& copied = static_cast<rg_TavenorJSONLei&>(*copy);
    ASSERT_EQ(copied.Root.Children.Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_NE(copied.Root.Children.At(i), document.Root.Children.At(i));
        EXPECT_TRUE(copied.Root.Children.At(i)->IsEqual(*document.Root.Children.At(i)));
    }
    EXPECT_TRUE(copied.IsEqual(document));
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

    std::vector<uint8_t> cut(stream.Bytes().begin(), stream.Bytes().end() - 3);
    CObjectStream shortStream(cut);
    rg_TavenorJSONLei partial;
    partial.LoadFromStream(shortStream);
    EXPECT_EQ(shortStream.Error(), -3);
}

}
