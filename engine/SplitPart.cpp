/*
 * SplitPart writes one split part through a staged file. Open starts a file in the folder its
 * callback names and writes the mark. Append either encodes UTF-16 units or gathers byte spans
 * that touch into one pending write. Here and RollBack return to a recorded point. Finish flushes
 * the part and passes it to the finishing callback, whose false answer stops the cut. Seal hands
 * the file over and starts a fresh one.
 */
#include "engine/SplitPart.h"

#include "text/TextConverters.h"

SplitPart::SplitPart(std::function<CWString()> folder, std::function<bool(SplitPart&)> finish)
    : m_folder(std::move(folder)), m_finish(std::move(finish)), m_file(std::make_unique<StagedFile>())
{
}

void SplitPart::Configure(std::vector<uint8_t> mark, std::optional<TextBlockEncoder> encoder, std::function<bool()> keepText)
{
    m_mark = std::move(mark);
    m_encoder = std::move(encoder);
    m_keepsText = std::move(keepText);
}

// Once a part was refused, the cut has nothing more to write: what it still
// hands over costs nothing, and no further part is made.
void SplitPart::Open()
{
    if (m_stopped)
        return;
    m_pending = {};
    m_file->Begin(m_folder());
    m_file->Write(m_mark);
    m_text.clear();
    // Whether the text is kept is asked once per part, as it opens.
    m_keepText = m_keepsText && m_keepsText();
    m_open = true;
}

void SplitPart::Append(std::span<const char16_t> units)
{
    if (units.empty() || m_stopped)
        return;
    if (m_keepText)
        m_text.insert(m_text.end(), units.begin(), units.end());
    // Pending bytes are written first, so they stay ahead of these units in the file.
    Flush();
    m_encoded.clear();
    m_encoder->Encode(std::u16string_view(units.data(), units.size()), m_encoded);
    m_file->Write(m_encoded);
}

void SplitPart::Append(std::span<const uint8_t> bytes)
{
    if (bytes.empty() || m_stopped)
        return;
    if (m_keepText) {
        // Bytes come in whole characters, so each piece decodes on its own.
        const size_t before = m_text.size();
        m_text.resize(before + bytes.size());
        // Each UTF-8 byte decodes to at most one UTF-16 unit, so the first resize is large enough;
        // the second shrinks to the decoded count.
        m_text.resize(before + DecodeUtf8Into(bytes, m_text.data() + before));
    }
    // If 10 bytes are pending and the next span begins right after them in memory, pending grows
    // to cover both and nothing is written yet.
    if (!m_pending.empty() && m_pending.data() + m_pending.size() == bytes.data()) {
        m_pending = std::span(m_pending.data(), m_pending.size() + bytes.size());
        return;
    }
    Flush();
    m_pending = bytes;
}

void SplitPart::Flush()
{
    m_file->Write(m_pending);
    m_pending = {};
}

void SplitPart::RollBack(Point point)
{
    const uint64_t flushed = m_file->Size();
    // With 100 bytes flushed and 30 pending, point 110 keeps 10 pending bytes; point 80 truncates
    // the file to 80 and drops all pending bytes.
    if (point.bytes >= flushed) {
        m_pending = m_pending.first(static_cast<size_t>(std::min<uint64_t>(point.bytes - flushed, m_pending.size())));
    } else {
        m_pending = {};
        m_file->TruncateTo(point.bytes);
    }
    if (point.units < m_text.size())
        m_text.resize(point.units);
}

void SplitPart::Finish()
{
    if (m_stopped) {
        m_open = false;
        return;
    }
    Flush();
    m_open = false;
    // Once stopped, Open and Append do nothing for the rest of the cut.
    m_stopped = !m_finish(*this);
    m_file->Abandon();
}

SplitPart::Sealed SplitPart::Seal()
{
    Flush();
    Sealed sealed { std::move(m_file), Text() };
    sealed.file->Seal();
    // A fresh staged file lets the part object open the next part.
    m_file = std::make_unique<StagedFile>();
    return sealed;
}

void SplitPart::Discard()
{
    m_pending = {};
    m_open = false;
    m_file->Abandon();
}
