#pragma once

#include "platform/CWString.h"
#include "platform/Event.h"

#include <QFont>
#include "gui/ControlEventBridge.h"

#include <QPointer>
#include <QWidget>

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A width or height given as this value takes the control's default size.
inline constexpr int32_t kDefaultControlSize = INT32_MIN;

class ControlEventBridge;

// The base of every window control. Its state (caption, name text, id, font,
// tooltip, enabled, visible, geometry) lives in the object: it can be set
// before the window exists, and it is still there after the window is gone,
// so the settings of a dialog can be read after the dialog closed.
//
// Creating the window raises, in this order, CreateComponents (where a
// component creates its children), Created, Resized and, for a visible
// control, Shown. Windows are deleted later, from the event loop, so a
// handler may close the window whose control called it.
class CWinControl {
public:
    CWinControl();
    virtual ~CWinControl();
    CWinControl(const CWinControl&) = delete;
    CWinControl& operator=(const CWinControl&) = delete;

    // Creates the window inside the parent's window, or as a window of its own
    // without a parent. Position and size are device pixels; kDefaultControlSize
    // takes the default size. False when the window exists already or the
    // parent has none.
    bool Create(CWinControl* parent, int32_t x, int32_t y, int32_t width = kDefaultControlSize,
        int32_t height = kDefaultControlSize, int32_t id = 0);
    // Removes the window and the windows of the children; the state stays.
    void Destroy();
    bool HasWindow() const;
    QWidget* Widget() const { return m_widget; }
    CWinControl* Parent() const { return m_parent; }
    // The controls created inside this one, in the order of creation.
    const std::vector<CWinControl*>& Children() const { return m_children; }

    virtual int32_t DefaultWidth() const;
    virtual int32_t DefaultHeight() const;

    int32_t Id() const { return m_id; }
    const CWString& GetCaption() const { return m_caption; }
    void SetCaption(const CWString& caption);
    // A free text that every control carries besides its caption.
    const CWString& NameText() const { return m_nameText; }
    void SetNameText(const CWString& text) { m_nameText = text; }
    const CWString& FontText() const { return m_fontText; }
    void SetFont(const CWString& fontText);
    // Made from the font text when first asked for, so that controls can be
    // constructed before the application object.
    const QFont& Font() const;
    // What screen readers call the control, when its caption does not tell
    // (an edit box or a picture button, which show none) or tells too little.
    void SetAccessibleName(const CWString& name);
    // The accessible name when set, else the caption.
    const CWString& AccessibleName() const;
    const CWString& Tooltip() const { return m_tooltip; }
    void SetTooltip(const CWString& tooltip);
    void SetTooltipTextColour(uint32_t colour);
    void SetTooltipMargin(int32_t pixels);
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible);

    int32_t GetLeft() const { return m_left; }
    int32_t GetTop() const { return m_top; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetClientWidth() const { return m_width; }
    int32_t GetClientHeight() const { return m_height; }
    void Move(int32_t left, int32_t top, int32_t width, int32_t height);
    void SetWidth(int32_t width) { Move(m_left, m_top, width, m_height); }
    void SetHeight(int32_t height) { Move(m_left, m_top, m_width, height); }

    // Among overlapping siblings the control created first lies on top; this
    // puts the control below all of its siblings.
    void SendToBottom();
    // A tab stop takes the keyboard focus by the Tab key only, not by a click.
    void SetTabStop(bool tabStop);
    // For the surface that an owner-drawn control draws itself on: the
    // parent's window holds the keyboard focus in its place, as screen
    // readers follow the focus and must meet the named control, not a
    // nameless surface inside it. The focus and key events still arrive as
    // this control's; the parent's own never fire. Set before Create.
    void SetFocusHeldByParent(bool held) { m_focusHeldByParent = held; }
    void SetFocus();
    bool HasFocus() const;
    void SetHandCursor(bool hand);
    // Files and folders dropped on the window arrive through FilesDropped.
    void SetAcceptFiles(bool accept);
    // For a holder of a pointer to the control that must notice when the
    // control is gone: locked and true while the control exists.
    std::weak_ptr<const bool> Lifetime() const { return m_alive; }

    // Window events, each with the control as sender.
    EventSlot<CWinControl> Created;
    EventSlot<CWinControl> Resized;
    EventSlot<CWinControl> Shown;
    EventSlot<CWinControl> Hidden;
    // The position changed (the size has Resized).
    EventSlot<CWinControl> Moved;
    // The window went (Destroy, or the window of a parent went); the control stays.
    EventSlot<CWinControl> Destroyed;
    EventSlot<CWinControl> FocusGained;
    EventSlot<CWinControl> FocusLost;
    // Mouse events in the order of the Windows platform: down, up, and for a
    // double click the double click in place of the second down, then up.
    // Arguments: client x, y and the mouse key flags (MouseKeys). A nonzero
    // result keeps the event from the window.
    EventSlot<CWinControl, int32_t, int32_t, int32_t> LeftButtonDown;
    EventSlot<CWinControl, int32_t, int32_t, int32_t> LeftButtonUp;
    EventSlot<CWinControl, int32_t, int32_t, int32_t> LeftDoubleClick;
    EventSlot<CWinControl, int32_t, int32_t, int32_t> RightButtonDown;
    EventSlot<CWinControl, int32_t, int32_t, int32_t> RightButtonUp;
    // Every move over the window, with or without a button down.
    EventSlot<CWinControl, int32_t, int32_t, int32_t> MouseMoved;
    // Wheel turns in whole notches of 120 (positive: away from the user),
    // then the client x, y and the mouse key flags.
    EventSlot<CWinControl, int32_t, int32_t, int32_t, int32_t> MouseWheel;
    // Virtual key and mouse key flags (Shift, Control). Nonzero keeps the key from the window.
    EventSlot<CWinControl, int32_t, int32_t> KeyDown;
    EventSlot<CWinControl, int32_t, int32_t> KeyUp;
    // A command chosen in a pop-up menu owned by this control.
    EventSlot<CWinControl, int32_t> Command;
    // The full paths of the files and folders dropped in one drop, in order.
    EventSlot<CWinControl, const std::vector<CWString>&> FilesDropped;

protected:
    // Makes the window of this kind of control; the base makes a plain window.
    virtual QWidget* MakeWidget(QWidget* parent);
    // The widget that receives the mouse, when it is not the window itself.
    virtual QWidget* InputWidget() const { return m_widget; }
    // Where components create their children, before the created event.
    virtual void CreateComponents() { }
    // Shows the caption in the window; the base makes it the window title.
    virtual void ApplyCaption();
    virtual void ApplyFont();
    // The user asked the window to close (its close button). True when the
    // control dealt with it; false lets the window close.
    virtual bool CloseRequested() { return false; }
    // Called whenever the size changes, with or without a window, before Resized fires.
    virtual void SizeChanged() { }
    // The window has just gone, however it went; before the Destroyed event.
    virtual void WindowGone() { }
    // Gives the window the accessible name; a control that publishes its own
    // look to the screen readers publishes it again instead.
    virtual void ApplyAccessibleName();

    // A shared flag that turns false when the control is destroyed: code that
    // calls a handler which may delete the control checks it afterwards.
    std::shared_ptr<bool> AliveFlag() const { return m_alive; }
    // Takes a size that the window got from outside (a user resizing a window).
    void TakeWindowSize(int32_t width, int32_t height);
    void TakeWindowPosition(int32_t left, int32_t top);

private:
    friend class ControlEventBridge;

    void ApplyState();
    void ApplyTabStop();
    void ApplyTooltipStyle();
    // The control whose focus and key events this window's events are.
    CWinControl& FocusEventTarget();
    enum class WindowEvents { Fire, Quiet };
    void CloseWindow(WindowEvents events);
    void DetachWindow(WindowEvents events);
    void RaiseCreationEvents();
    void AddChild(CWinControl* child);
    void RemoveChild(CWinControl* child);

    CWString m_caption;
    CWString m_nameText;
    CWString m_fontText;
    CWString m_accessibleName;
    mutable std::optional<QFont> m_font;
    CWString m_tooltip;
    uint32_t m_tooltipColour = 0;
    int32_t m_tooltipMargin = -1;
    int32_t m_id = 0;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_tabStop = false;
    bool m_focusHeldByParent = false;
    bool m_handCursor = false;
    bool m_acceptFiles = false;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;

    CWinControl* m_parent = nullptr;
    std::vector<CWinControl*> m_children;
    // The child whose focus this window holds (SetFocusHeldByParent).
    CWinControl* m_focusHeldFor = nullptr;
    QPointer<QWidget> m_widget;
    QPointer<ControlEventBridge> m_bridge;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The bridge of a window that one of our controls made, which leads to the
// control while it holds the window; null for a window Qt made (a message
// box, a file dialog, a menu).
ControlEventBridge* BridgeOfWindow(const QWidget& window);
