#include "gui/Hyperlink.h"

#include "platform/Host.h"
#include "gui/AccessibleLook.h"
#include "gui/AccessibleStandardControls.h"
#include "gui/ColourRef.h"
#include "gui/QtText.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

// The Tab key stops twice at a link: on the label, then on the link inside
// it, where the focus stays on the label and Qt announces nothing. That
// second stop is announced as the label's focus once more, so that a screen
// reader reads the link the user has reached; the keys stay as they are.
class LinkStopAnnouncer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return false;
        // Whether the focus stayed is known once the label has taken the key.
        QPointer<QWidget> label = static_cast<QWidget*>(watched);
        QTimer::singleShot(0, this, [label] {
            if (label && label->hasFocus())
                AnnounceFocusWithin(*label);
        });
        return false;
    }
};

// Shift+Tab stops at the same two places as Tab, in the reverse order: the
// link, then the label, then what lies before. Qt's label, going back from a
// link at the very start of its text (ours is nothing else), finds that link
// again and keeps the focus there for ever.
class LinkLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    bool focusNextPrevChild(bool next) override
    {
        if (next)
            return QLabel::focusNextPrevChild(true);
        if (!hasSelectedText())
            return QFrame::focusNextPrevChild(false);
        // From the link back to the label, which keeps the focus.
        setSelection(0, 0);
        return true;
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QLabel::focusInEvent(event);
        // Reached backwards: the last stop, the link, comes first.
        if (event->reason() == Qt::BacktabFocusReason)
            QLabel::focusNextPrevChild(false);
    }
};

}

QWidget* rg_ChaoJiLianJieKuang::MakeWidget(QWidget* parent)
{
    auto* label = new LinkLabel(parent);
    label->installEventFilter(new LinkStopAnnouncer(label));
    // Before anything asks the tools' question of the label: Qt keeps the first answer.
    AccessibleStandardControls::ShowAsLink(*label, ToQString(GetCaption()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setCursor(Qt::PointingHandCursor);
    // The address goes through the host's policy, never straight to the desktop.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, [this, alive = AliveFlag()] {
        if (*alive)
            OnActivated();
    });
    return label;
}

void rg_ChaoJiLianJieKuang::ApplyCaption()
{
    // The caption is text, never markup.
    const QString text = ToQString(GetCaption()).toHtmlEscaped();
    const QString style = m_linkColour < 0
        ? QString()
        : QStringLiteral(" style=\"color: %1\"").arg(ColourFromRef(static_cast<uint32_t>(m_linkColour)).name());
    static_cast<QLabel*>(Widget())->setText(QStringLiteral("<a href=\"#\"%1>%2</a>").arg(style, text));
    AccessibleStandardControls::ShowAsLink(*Widget(), ToQString(GetCaption()));
}

void rg_ChaoJiLianJieKuang::SetLinkColour(uint32_t colour)
{
    m_linkColour = colour;
    if (HasWindow())
        ApplyCaption();
}

void rg_ChaoJiLianJieKuang::OnActivated()
{
    const std::shared_ptr<bool> alive = AliveFlag();
    const int32_t handled = Clicked.Fire(*this);
    if (*alive && handled == 0 && !m_url.IsEmpty())
        OpenWebAddress(m_url);
}
