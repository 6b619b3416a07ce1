#include "gui/AddressPolicy.h"

#include "platform/FileSystem.h"
#include "gui/QtText.h"

#include <filesystem>
#include <system_error>

namespace {

std::optional<QUrl> WebUrl(const CWString& address)
{
    // Tolerant, as a browser is: a blank typed into an address is encoded, not refused.
    const QUrl url(ToQString(address), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// Only an absolute path: a relative one would depend on where the program was started.
std::optional<QUrl> FolderUrl(const CWString& address)
{
    const std::filesystem::path path = NativePath(address);
    std::error_code error;
    if (!path.is_absolute() || !std::filesystem::is_directory(path, error))
        return std::nullopt;
    return QUrl::fromLocalFile(ToQString(address));
}

}

std::optional<QUrl> OpenableUrl(const CWString& address)
{
    if (address.IsEmpty())
        return std::nullopt;
    if (auto url = WebUrl(address))
        return url;
    return FolderUrl(address);
}

CWString OpenFailureMessage(const CWString& address)
{
    const CWString place = address.Find(u"://") >= 0 ? CWString(u"浏览器") : CWString(u"我的电脑");
    return u"打开失败：" + address + u"\r\n\r\n已将该地址复制，请手动到" + place + u"粘贴打开！";
}
