#include "tree/DirectoryTree.h"

#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemFolders.h"
#include "platform/Trash.h"
#include "services/ControlBinder.h"
#include "services/FileFunctions.h"
#include "services/SettingsStore.h"
#include "text/PathFunctions.h"

#include <ctime>
#include <filesystem>
#include <limits>
#include <unordered_set>

using namespace DirectoryImage;

namespace {

const char16_t* const kNameKey = u"名称";
const char16_t* const kPathKey = u"路径";

CWString Key(int32_t id, const char16_t* suffix) { return CWString::FromInt(id) + suffix; }

constexpr int32_t kLargestId = std::numeric_limits<int32_t>::max();

// The id is the run of digits before "名称". None gives 0, and so does a run
// too large for an id: the settings file is edited by hand, and such a key is
// as broken as one without digits.
int32_t IdOfNameKey(const CWString& key)
{
    int32_t end = key.Find(kNameKey);
    CWString digits = end < 0 ? CWString() : key.Left(end);
    int32_t id = 0;
    for (int32_t i = 0; i < digits.Length() && digits[i] >= u'0' && digits[i] <= u'9'; ++i) {
        const int32_t digit = digits[i] - u'0';
        if (id > (kLargestId - digit) / 10)
            return 0;
        id = id * 10 + digit;
    }
    return id;
}

// Ids are positive 32-bit numbers in the keys. Seconds that no longer fit
// (from 2038 on) wrap around instead of becoming a signed key that would read
// back as 0; 0 is left to broken keys.
int32_t IdOfSeconds(int64_t seconds)
{
    constexpr int64_t kIds = int64_t { kLargestId } + 1;
    const int32_t id = static_cast<int32_t>(((seconds % kIds) + kIds) % kIds);
    return id == 0 ? 1 : id;
}

CWString Normalised(const CWString& path)
{
    CWString plain = PathFromNative(std::filesystem::path(NativePath(path)).lexically_normal());
    return AddTrailingBackslash(plain);
}

}

int64_t LocalTimestampNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    return static_cast<int64_t>(now) + local.tm_gmtoff;
}

void DirectoryTree::AppendFavourites()
{
    rg_WenBenShuZuLei keys;
    ListConfigEntries(keys, kNameKey, u"", FavouritesSection(), u"", u"");
    rg_TavenorPeiZhiLei& store = SettingsStore();
    store.CurrentSection = FavouritesSection();
    FavouritePaths.Clear();
    if (keys.Count() == 0) {
        int32_t id = NextFreeFavouriteId();
        store.WriteText(Key(id, kNameKey), u"本软件所在目录");
        store.WriteText(Key(id, kPathKey), AddTrailingBackslash(ProgramFolder()));
        keys.Add(Key(id, kNameKey));
    }
    for (const CWString& key : keys) {
        int32_t id = IdOfNameKey(key);
        CWString path = store.ReadText(Key(id, kPathKey), u"");
        FavouritePaths.Set(id, path);
        AppendWithPlaceholder(store.ReadText(key, u""), Shortcut, id, 1, path);
    }
}

// Ids count seconds, so two favourites made in one second would share one:
// the first second from now on whose keys are free is taken.
int32_t DirectoryTree::NextFreeFavouriteId()
{
    rg_WenBenShuZuLei keys;
    SettingsStore().ListEntries(keys, u"", u"", FavouritesSection(), u"", u"");
    std::unordered_set<CWString> taken(keys.begin(), keys.end());
    int32_t id = IdOfSeconds(Clock());
    while (taken.contains(Key(id, kNameKey)) || taken.contains(Key(id, kPathKey)))
        id = id == kLargestId ? 1 : id + 1;
    return id;
}

void DirectoryTree::AddFavourite()
{
    int32_t favourites = Tree().FindFirstTopNodeWithImage2();
    if (favourites < 0)
        return;
    LocationHint hint;
    int32_t current = Tree().GetCurrentIndex();
    CWString path = GetCurrentPath();
    CWString name = current >= 0 ? Tree().GetItemText(current, hint) : CWString();
    int32_t id = NextFreeFavouriteId();
    rg_TavenorPeiZhiLei& store = SettingsStore();
    store.CurrentSection = FavouritesSection();
    store.WriteText(Key(id, kNameKey), name);
    store.WriteText(Key(id, kPathKey), path);
    FavouritePaths.Set(id, path);
    int32_t node = Tree().InsertItem(favourites, name, Shortcut, -1, id, hint, Redraw::Suppressed);
    if (node >= 0 && HasSubfolders(path) && path.StartsWith(u"/"))
        Tree().InsertItem(node, u"+", Placeholder, Placeholder, 0, hint, Redraw::Suppressed);
    m_view.EnsureVisible(node);
}

int32_t DirectoryTree::RenameFavourite(int32_t node, const CWString& oldText, const CWString& newText)
{
    if (newText.IsEmpty() || newText == oldText)
        return 1;
    LocationHint hint;
    rg_TavenorPeiZhiLei& store = SettingsStore();
    store.CurrentSection = FavouritesSection();
    return store.WriteText(Key(Tree().GetItemData(node, hint), kNameKey), newText) == 1 ? 0 : 1;
}

// A favourite's path may be anything a hand-edited settings file holds: the
// folders the system, the user's home and this program live in are never
// trashed, nor anything that holds them.
bool DirectoryTree::IsProtectedFolder(const CWString& path)
{
    if (!path.StartsWith(u"/"))
        return true;
    CWString folder = Normalised(path);
    std::vector<CWString> kept { u"/", HomeFolder(), AddTrailingBackslash(ProgramFolder()) };
    for (const CWString& mount : DriveMounts)
        kept.push_back(mount);
    for (const CWString& keep : kept) {
        if (!keep.IsEmpty() && Normalised(keep).StartsWith(folder))
            return true;
    }
    return false;
}

void DirectoryTree::TrashFavouriteFolder(const CWString& path)
{
    if (IsProtectedFolder(path)) {
        ShowMessageBox(u"此文件夹不能删除：" + path + u"\r\n(它是系统、用户主目录或本软件所在的文件夹，或包含它们)",
            u"信息:", MessageStyle::Ok | MessageStyle::IconWarning);
        return;
    }
    // A failure leaves the folder where it is; the favourite goes either way.
    static_cast<void>(MoveToTrash(path));
}

void DirectoryTree::DeleteFavourite(int32_t node)
{
    LocationHint hint;
    CWString text = u"确定要删除收藏项吗？" + Tree().GetItemText(node, hint)
        + u"\r\n(如果需要连同收藏指向的文件夹一起删除，请按下Ctrl键再点击确定按钮)";
    if (ShowMessageBox(text, u"信息:", 0x31) != MessageAnswer::Ok)
        return;
    if (IsKeyDown(kVirtualKeyControl))
        TrashFavouriteFolder(GetNodePath(node));
    int32_t id = Tree().GetItemData(node, hint);
    DeleteConfigEntry(FavouritesSection(), Key(id, kNameKey));
    DeleteConfigEntry(FavouritesSection(), Key(id, kPathKey));
    Tree().ReplaceChildren(node, 0, TreeRecordBlock(), hint);
}
