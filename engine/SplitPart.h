#pragma once

#include "platform/CWString.h"
#include "platform/StagedFile.h"
#include "platform/UninitializedVector.h"
#include "text/TextBlocks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The part of a split being written: the sink its cutter fills. Its bytes go
// to a staged file as they come, after what every part begins with (the
// byte-order mark, if any); the part is named and put in place by its
// owner's finishing step only once it is complete. Text comes as UTF-16
// units, encoded on the way, or as bytes written as they are (clean UTF-8
// kept as UTF-8, raw bytes). The part's text is kept only when its name is
// drawn from it.
class SplitPart {
public:
    struct Point {
        uint64_t bytes = 0;
        size_t units = 0;
    };

    // `finish` names and places a complete part; false when the part must
    // not be placed, which also stops the cut.
    SplitPart(std::function<CWString()> folder, std::function<bool(SplitPart&)> finish);

    // What each part begins with, how units are encoded (none: bytes only),
    // and whether the text of a part is kept, asked as the part opens.
    void Configure(std::vector<uint8_t> mark, std::optional<TextBlockEncoder> encoder, std::function<bool()> keepText);

    void Open();
    bool IsOpen() const { return m_open; }
    void Append(std::span<const char16_t> units);
    // Bytes that follow the previous ones where they lie are gathered into one
    // write; they must stay where they are until Flush.
    void Append(std::span<const uint8_t> bytes);
    Point Here() const { return { m_file->Size() + m_pending.size(), m_text.size() }; }
    void RollBack(Point point);
    // Writes the gathered bytes.
    void Flush();
    void Finish();
    void Discard();
    // Whether a finished part was refused: the cut is to stop.
    bool Stopped() const { return m_stopped; }

    // The kept text of the part (empty when none is kept).
    CWString Text() const { return CWString(std::u16string_view(m_text.data(), m_text.size())); }
    // The file of the complete part, to be put in place.
    StagedFile& File() { return *m_file; }

    // A complete part whose placing waits: its sealed file and kept text.
    struct Sealed {
        std::unique_ptr<StagedFile> file;
        CWString text;
    };
    // Hands the complete part over, from within the finishing step.
    Sealed Seal();

private:
    std::function<CWString()> m_folder;
    std::function<bool(SplitPart&)> m_finish;
    std::vector<uint8_t> m_mark;
    std::optional<TextBlockEncoder> m_encoder;
    std::function<bool()> m_keepsText;
    bool m_keepText = false;
    bool m_open = false;
    bool m_stopped = false;
    std::unique_ptr<StagedFile> m_file;
    std::span<const uint8_t> m_pending;
    UninitializedBytes m_encoded;
    UninitializedUnits m_text;
};
