#pragma once

#include "engine/EngineOptions.h"

#include <functional>
#include <map>

// The option controls of the main window, held in memory with their presets:
// what the engine reads during a run in tests. A test changes an option with
// Set, also from inside the host's message pump, where a user's click lands.
class MemoryOptions : public EngineOptions {
public:
    MemoryOptions()
    {
        for (const OptionInfo& info : AllOptions())
            m_values[info.option] = CWString(info.preset);
        for (Option start : { Option::StartAggregate, Option::StartSplit })
            m_captions[start] = InfoOf(start).key;
    }

    void Set(Option option, const CWString& value) { m_values[option] = value; }
    void Check(Option option, bool checked = true) { m_values[option] = checked ? u"真" : u"假"; }
    // Checks one radio box and clears the others of its group.
    void Choose(Option option, std::initializer_list<Option> group)
    {
        for (Option other : group)
            Check(other, other == option);
    }

    bool IsChecked(Option option) const override { return Value(option) == CWString(u"真"); }
    CWString Text(Option option) const override { return Value(option); }
    int32_t SelectedIndex(Option option) const override { return Value(option).ToInt(); }
    CWString DataText(Option option) const override { return Value(option); }
    void SetDataText(Option option, const CWString& text) override { m_values[option] = text; }
    CWString Caption(Option option) const override
    {
        auto it = m_captions.find(option);
        return it == m_captions.end() ? CWString(InfoOf(option).key) : it->second;
    }
    void SetCaption(Option option, const CWString& caption) override
    {
        m_captions[option] = caption;
        captionHistory.push_back(caption);
    }
    void SaveSettings() override { ++settingsSaves; }


    std::vector<CWString> captionHistory;
    // How often the settings were saved.
    int32_t settingsSaves = 0;

private:
    CWString Value(Option option) const
    {
        auto it = m_values.find(option);
        return it == m_values.end() ? CWString() : it->second;
    }

    std::map<Option, CWString> m_values;
    std::map<Option, CWString> m_captions;
};
