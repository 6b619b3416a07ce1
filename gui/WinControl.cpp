/*
 * Keeps a control's state in fields and mirrors it onto a Qt widget while one exists. Each setter
 * stores its value and applies it only when HasWindow, and ApplyState copies all of it onto the
 * new widget during Create. Children are tracked in a pointer list that parent and child keep in
 * step. Closing detaches children recursively before the widget is hidden and released. Events
 * that may run user handlers are guarded by a shared alive flag, because a handler can destroy the
 * control.
 */
#include "gui/WinControl.h"

#include "gui/ColourRef.h"
#include "gui/ControlEventBridge.h"
#include "gui/ControlWidget.h"
#include "gui/FontText.h"
#include "gui/NestedLoop.h"
#include "gui/QtText.h"

#include <algorithm>

// Scans the window's direct QObject children for a ControlEventBridge and returns the first one
// found; null when there is none.
ControlEventBridge* BridgeOfWindow(const QWidget& window)
{
    for (QObject* part : window.children())
        if (auto* bridge = dynamic_cast<ControlEventBridge*>(part))
            return bridge;
    return nullptr;
}

namespace {

constexpr int32_t kBaseDefaultSize = 100;

// An owned window goes with its owner, without the questions its own closing
// would ask. Qt would free it along with the owner, but behind the back of
// the control that holds it.
void DestroyOwnedWindows(QWidget& owner)
{
    std::vector<QPointer<ControlEventBridge>> owned;
    for (QObject* child : owner.children()) {
        auto* window = qobject_cast<QWidget*>(child);
        // Only top-level windows count here; ordinary child widgets are closed through the control
        // tree by DetachWindow.
        if (window == nullptr || !window->isWindow())
            continue;
        if (ControlEventBridge* bridge = BridgeOfWindow(*window))
            owned.emplace_back(bridge);
    }
    // One that goes may take another along.
    for (const QPointer<ControlEventBridge>& bridge : owned)
        if (bridge && bridge->Control() != nullptr)
            bridge->Control()->Destroy();
}

}

CWinControl::CWinControl()
    : m_fontText(kDefaultFontText)
{
}

// Built on first use from the font text and cached; SetFont clears the cache so the next call
// rebuilds it.
const QFont& CWinControl::Font() const
{
    if (!m_font)
        m_font = FontFromText(m_fontText);
    return *m_font;
}

CWinControl::~CWinControl()
{
    *m_alive = false;
    // Children stay behind as orphans: their parent pointer is cleared so their own destructors do
    // not call back into this object.
    for (CWinControl* child : m_children)
        child->m_parent = nullptr;
    if (m_parent) {
        // Left in place, the parent's pointer would dangle and FocusEventTarget would return it.
        if (m_parent->m_focusHeldFor == this)
            m_parent->m_focusHeldFor = nullptr;
        m_parent->RemoveChild(this);
    }
    // Quietly: the parts of a derived control are gone already.
    CloseWindow(WindowEvents::Quiet);
}

// Fails when a window already exists or the parent has none. The result is false as well when a
// creation handler destroyed the new window.
bool CWinControl::Create(CWinControl* parent, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
{
    if (HasWindow() || (parent && !parent->HasWindow()))
        return false;
    if (m_parent != parent) {
        if (m_parent)
            m_parent->RemoveChild(this);
        m_parent = parent;
        if (parent)
            parent->AddChild(this);
    }
    m_id = id;
    m_left = x;
    m_top = y;
    // kDefaultControlSize takes the virtual default, 100 in this class.
    m_width = width == kDefaultControlSize ? DefaultWidth() : width;
    m_height = height == kDefaultControlSize ? DefaultHeight() : height;
    // Called before MakeWidget, so an override of SizeChanged sees no window yet.
    SizeChanged();
    m_widget = MakeWidget(parent ? parent->Widget() : nullptr);
    m_bridge = new ControlEventBridge(*this);
    ApplyState();
    RaiseCreationEvents();
    return HasWindow();
}

void CWinControl::RaiseCreationEvents()
{
    // The local copy outlives the control, so the flag can still be read after a handler deletes
    // this.
    const std::shared_ptr<bool> alive = m_alive;
    CreateComponents();
    // Each step re-checks the flag and the window: a Created handler that destroys the control
    // stops Resized and Shown.
    for (EventSlot<CWinControl>* event : { &Created, &Resized }) {
        if (!*alive || !HasWindow())
            return;
        event->Fire(*this);
    }
    if (*alive && HasWindow() && m_visible)
        Shown.Fire(*this);
}

void CWinControl::ApplyState()
{
    QWidget* widget = m_widget;
    widget->setGeometry(m_left, m_top, m_width, m_height);
    widget->setMouseTracking(true);
    // The platform gives a mouse event to the window under the cursor only;
    // Qt would hand an unused one on to the parent.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    // A control whose input goes to an inner widget needs tracking there too, so move events
    // arrive without a button held.
    if (InputWidget() != widget)
        InputWidget()->setMouseTracking(true);
    ApplyFont();
    ApplyCaption();
    widget->setToolTip(ToQString(m_tooltip));
    // An empty accessible name leaves Qt's default rather than clearing it.
    if (!m_accessibleName.IsEmpty())
        widget->setAccessibleName(ToQString(m_accessibleName));
    ApplyTooltipStyle();
    widget->setEnabled(m_enabled);
    // A window that is no tab stop keeps Qt's own policy until told otherwise.
    if (m_tabStop || m_focusHeldByParent)
        ApplyTabStop();
    if (m_handCursor)
        widget->setCursor(Qt::PointingHandCursor);
    widget->setAcceptDrops(m_acceptFiles);
    // Qt puts a later sibling on top; the platform we follow keeps the first.
    if (m_parent)
        widget->lower();
    widget->setVisible(m_visible);
}

void CWinControl::Destroy()
{
    // Unlike the destructor, this fires Destroyed for this control and for each child that had a
    // window.
    CloseWindow(WindowEvents::Fire);
}

void CWinControl::CloseWindow(WindowEvents events)
{
    // Held in a QPointer because the Destroyed handlers that DetachWindow runs may delete the
    // widget.
    QPointer<QWidget> widget = m_widget;
    if (widget && widget->isWindow())
        DestroyOwnedWindows(*widget);
    DetachWindow(events);
    if (widget) {
        widget->hide();
        ReleaseWindowLater(*widget);
    }
}


void CWinControl::DetachWindow(WindowEvents events)
{
    // Copied: a Destroyed handler may destroy other controls.
    const std::vector<CWinControl*> children = m_children;
    for (CWinControl* child : children)
        child->DetachWindow(events);
    if (m_bridge)
        m_bridge->Detach();
    m_bridge = nullptr;
    // WindowGone and Destroyed run only for a control that still had a widget, so a second call
    // fires nothing.
    const bool hadWindow = !m_widget.isNull();
    m_widget = nullptr;
    if (hadWindow)
        WindowGone();
    if (hadWindow && events == WindowEvents::Fire)
        Destroyed.Fire(*this);
}

bool CWinControl::HasWindow() const
{
    return !m_widget.isNull();
}

int32_t CWinControl::DefaultWidth() const
{
    return kBaseDefaultSize;
}

int32_t CWinControl::DefaultHeight() const
{
    return kBaseDefaultSize;
}

QWidget* CWinControl::MakeWidget(QWidget* parent)
{
    return new ControlWidget(parent);
}

void CWinControl::SetCaption(const CWString& caption)
{
    m_caption = caption;
    if (HasWindow())
        ApplyCaption();
}

void CWinControl::ApplyCaption()
{
    m_widget->setWindowTitle(ToQString(m_caption));
}

void CWinControl::SetFont(const CWString& fontText)
{
    m_fontText = fontText;
    m_font.reset();
    if (HasWindow())
        ApplyFont();
}

void CWinControl::ApplyFont()
{
    m_widget->setFont(Font());
}

void CWinControl::SetAccessibleName(const CWString& name)
{
    if (name == m_accessibleName)
        return;
    m_accessibleName = name;
    if (HasWindow())
        ApplyAccessibleName();
}

const CWString& CWinControl::AccessibleName() const
{
    // While no name was set, the caption stands in, but the widget keeps Qt's default name.
    return m_accessibleName.IsEmpty() ? m_caption : m_accessibleName;
}

void CWinControl::ApplyAccessibleName()
{
    m_widget->setAccessibleName(ToQString(m_accessibleName));
}

void CWinControl::SetTooltip(const CWString& tooltip)
{
    m_tooltip = tooltip;
    if (HasWindow())
        m_widget->setToolTip(ToQString(tooltip));
}

void CWinControl::SetTooltipTextColour(uint32_t colour)
{
    m_tooltipColour = colour;
    if (HasWindow())
        ApplyTooltipStyle();
}

void CWinControl::SetTooltipMargin(int32_t pixels)
{
    m_tooltipMargin = pixels;
    if (HasWindow())
        ApplyTooltipStyle();
}

void CWinControl::ApplyTooltipStyle()
{
    // Nothing is styled while the margin is negative and the colour 0. Once either is set, both
    // apply: margin -1 with colour 0x0000FF gives padding 0px.
    if (m_tooltipMargin < 0 && m_tooltipColour == 0)
        return;
    // A tooltip takes the style sheet of the widget it is shown for.
    const QString colour = ColourFromRef(m_tooltipColour).name();
    m_widget->setStyleSheet(QStringLiteral("QToolTip { color: %1; padding: %2px; }")
                                .arg(colour)
                                .arg(std::max(0, m_tooltipMargin)));
}

void CWinControl::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (HasWindow())
        m_widget->setEnabled(enabled);
}

void CWinControl::SetVisible(bool visible)
{
    // Shown and Hidden fire only on a real change and only while a window exists.
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (!HasWindow())
        return;
    m_widget->setVisible(visible);
    (visible ? Shown : Hidden).Fire(*this);
}

void CWinControl::Move(int32_t left, int32_t top, int32_t width, int32_t height)
{
    const bool sizeChanged = width != m_width || height != m_height;
    const bool moved = left != m_left || top != m_top;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    if (HasWindow())
        m_widget->setGeometry(left, top, width, height);
    // Moved fires first; the flag is read after it because a Moved handler may destroy the
    // control. SizeChanged still runs when the window is gone.
    const std::shared_ptr<bool> alive = m_alive;
    if (moved && HasWindow())
        Moved.Fire(*this);
    if (!sizeChanged || !*alive)
        return;
    SizeChanged();
    if (HasWindow())
        Resized.Fire(*this);
}

// Records a size the window reports. Unlike Move, it sets no geometry and fires Resized without
// checking for a window.
void CWinControl::TakeWindowSize(int32_t width, int32_t height)
{
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    SizeChanged();
    Resized.Fire(*this);
}

void CWinControl::TakeWindowPosition(int32_t left, int32_t top)
{
    if (left == m_left && top == m_top)
        return;
    m_left = left;
    m_top = top;
    Moved.Fire(*this);
}

void CWinControl::SendToBottom()
{
    if (HasWindow())
        m_widget->lower();
}

void CWinControl::SetTabStop(bool tabStop)
{
    m_tabStop = tabStop;
    if (HasWindow())
        ApplyTabStop();
}

void CWinControl::ApplyTabStop()
{
    const Qt::FocusPolicy policy = m_tabStop ? Qt::TabFocus : Qt::NoFocus;
    // Without a parent, m_focusHeldByParent has no effect and the policy goes on this widget.
    QWidget* holder = m_focusHeldByParent && m_parent != nullptr ? m_parent->Widget() : nullptr;
    if (holder == nullptr) {
        m_widget->setFocusPolicy(policy);
        return;
    }
    // Qt hands the focus given to this window on to the holder, and skips
    // this one when the Tab key moves on.
    m_widget->setFocusPolicy(Qt::NoFocus);
    m_widget->setFocusProxy(holder);
    holder->setFocusPolicy(policy);
    // Recorded so that FocusEventTarget on the parent names this control.
    m_parent->m_focusHeldFor = this;
}

CWinControl& CWinControl::FocusEventTarget()
{
    // Falls back to this control once the recorded child has lost its window.
    return m_focusHeldFor != nullptr && m_focusHeldFor->HasWindow() ? *m_focusHeldFor : *this;
}

void CWinControl::SetFocus()
{
    if (HasWindow())
        m_widget->setFocus(Qt::OtherFocusReason);
}

bool CWinControl::HasFocus() const
{
    return HasWindow() && m_widget->hasFocus();
}

void CWinControl::SetHandCursor(bool hand)
{
    m_handCursor = hand;
    if (HasWindow())
        hand ? m_widget->setCursor(Qt::PointingHandCursor) : m_widget->unsetCursor();
}

void CWinControl::SetAcceptFiles(bool accept)
{
    m_acceptFiles = accept;
    if (HasWindow())
        m_widget->setAcceptDrops(accept);
}

void CWinControl::AddChild(CWinControl* child)
{
    m_children.push_back(child);
}

void CWinControl::RemoveChild(CWinControl* child)
{
    // Removes every occurrence; a child not in the list is ignored.
    std::erase(m_children, child);
}
