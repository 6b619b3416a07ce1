/*
 * Turns a failed settings save into text for the user. Reason picks a sentence by failure kind and
 * adds the system's error text. BoxText and OneLine place that reason with the settings file path.
 */
#include "services/SettingsSaveResult.h"

#include "platform/FileSystem.h"

CWString SettingsSaveResult::Reason() const
{
    switch (failure) {
    case SettingsSaveFailure::None: return CWString();
    case SettingsSaveFailure::WriteFailed: return SystemErrorText(error);
    case SettingsSaveFailure::UnreadableAtStart:
        return u"启动时无法读取这个文件（" + SystemErrorText(error) + u"），写入会覆盖其中原有的设置，所以没有写入";
    case SettingsSaveFailure::OriginalNotKept:
        return u"这个文件无法完整读取，也无法在它旁边保存它的原样副本（" + SystemErrorText(error)
            + u"），写入会丢失其中读不出的内容，所以没有写入";
    }
    // Reached only for a value outside the named cases, and it gives an empty reason, as None
    // does.
    return CWString();
}

CWString SettingsSaveResult::BoxText() const
{
    return u"设置未能保存，本次的改动在下次启动时不会保留。\r\n\r\n配置文件：" + path + u"\r\n原因：" + Reason();
}

CWString SettingsSaveResult::OneLine() const
{
    return u"设置未能保存到配置文件 " + path + u"：" + Reason();
}
