/*
 * Implements the owner-drawn combo box: it builds a hidden text window, scroll bar, back buffer
 * and display surface, binds their events, and turns every repaint request into one queued
 * LayoutAndPaint, which places the list and text window, fits the box's height, paints face, list
 * and arrows into the back buffer, then copies that buffer to the surface in one step. The input
 * handlers share the flags m_listOpen, m_hover, m_pressedInside and m_pressPending. While the list
 * is open, a poll timer and an application watcher close it when the left button goes down outside
 * the box or the program stops being active.
 */
#include "components/ComboBox.h"

#include "platform/Host.h"
#include "gui/AccessibleLook.h"
#include "gui/ColourRef.h"
#include "gui/DpiScale.h"
#include "gui/FontText.h"
#include "gui/InputSeam.h"
#include "gui/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QtGui/qevent.h>
#include <QWidget>

#include <algorithm>

namespace {

// Measured once on the back buffer's font to give the text height that LoadItemIcon and the
// geometry use.
constexpr char16_t kTextSample[] = u"文aA字";
// A colour option equal to this marker means the current system button face, resolved at paint
// time by ResolveFace.
constexpr uint32_t kSystemFaceMarker = 0xFF000000;
constexpr uint32_t kArrowHotPen = 0xF9B7B7;
constexpr uint32_t kArrowHotBrush = 0x1981F4;
constexpr uint32_t kArrowBrush = 0xF2C9C9;
// Child ids, passed to each child's Create call in CreateComponents.
constexpr int32_t kBackBufferId = 103;
constexpr int32_t kDisplayId = 104;
constexpr int32_t kScrollBarId = 102;
constexpr int32_t kTextWindowId = 101;

// Any colour equal to the marker becomes the system face; any other value, for example 0xECECEC,
// comes back unchanged.
uint32_t ResolveFace(uint32_t colour)
{
    return colour == kSystemFaceMarker ? SystemButtonFaceColour() : colour;
}

}

// Closes the list when the program stops being the active one: Qt reports no
// press in another program, which is what closes the list on the platform it
// was written for.
class ComboAppWatcher : public QObject {
public:
    // Filters every event of the application object; the box owns the watcher through
    // m_appWatcher, and Qt drops the filter when the watcher is destroyed.
    explicit ComboAppWatcher(rg_TavenorZuGeKuang1& box) : m_box(box) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only events addressed to the application object itself are inspected; widget events pass
        // straight through.
        if (watched != qApp)
            return false;
        // Either the deactivate event or a state change to any state other than active counts as
        // the program becoming inactive.
        bool inactive = event->type() == QEvent::ApplicationDeactivate;
        if (event->type() == QEvent::ApplicationStateChange)
            inactive = static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive;
        if (inactive)
            m_box.OnApplicationInactive();
        // Always false, so Qt still delivers the event as usual.
        return false;
    }

private:
    rg_TavenorZuGeKuang1& m_box;
};

// The scroll bar and back buffer start hidden: rows scroll only in an open list, and the back
// buffer is only ever copied onto the surface.
rg_TavenorZuGeKuang1::rg_TavenorZuGeKuang1()
{
    m_scrollBar.isVertical = 1;
    m_scrollBar.SetVisible(false);
    m_backBuffer.SetVisible(false);
    m_font.FromText(kDefaultFontText);
    // Each item added to the repaint queue reaches this handler, so RequestRepaint's Add and
    // ProcessAll end in LayoutAndPaint.
    m_repaintQueue.ItemEvent.Bind(m_target, 0, [this](rg_TavenorDuiLieLei&, int32_t, CByteBuffer&) {
        LayoutAndPaint();
        return 0;
    });
    m_hoverHelper.Left.Bind(m_target, 0, [this](rg_TavenorYiRuYiChuShiJianLei&, int32_t, CWinControl*, CWinControl*, int32_t) {
        OnHoverLeft();
        return 0;
    });
}

rg_TavenorZuGeKuang1::~rg_TavenorZuGeKuang1()
{
    // Stopping the timer first keeps OnPollTick from running while the box is being taken apart.
    m_pollTimer.SetInterval(0);
    // Nothing may paint or close any more while the box goes.
    paintingEnabled = 0;
    m_listOpen = false;
    // A box destroyed while its list lies on the main window goes back to its
    // own parent, so that its window is deleted with the right one.
    CWinControl* parent = Parent();
    // Only a box whose list was placed on the host window needs to move back, and only when both
    // windows still exist to take part in the move.
    if (m_placedOpen && HostWindow() != nullptr && HasWindow() && parent->HasWindow())
        Widget()->setParent(parent->Widget());
}

int32_t rg_TavenorZuGeKuang1::DefaultWidth() const
{
    return ScaleByDpi(636);
}

int32_t rg_TavenorZuGeKuang1::DefaultHeight() const
{
    return ScaleByDpi(223);
}

void rg_TavenorZuGeKuang1::CreateComponents()
{
    SetTooltipTextColour(0x008000);
    SetTooltipMargin(ScaleByDpiTruncated(3));
    Created.Bind(m_target, 0, [this](CWinControl&, int32_t) { return OnCreated(), 0; });
    Shown.Bind(m_target, 0, [this](CWinControl&, int32_t) { return OnShown(), 0; });
    Resized.Bind(m_target, 0, [this](CWinControl&, int32_t) { return OnResized(), 0; });
    BindTextWindow();
    m_textWindow.SetVisible(false);
    m_textWindow.SetFont(kDefaultFontText);
    m_textWindow.SetTooltip(u"右击弹出手柄或图标可以粘贴到内容");
    // Created at the full client size; PlaceTextWindow moves it to its slot on each paint.
    m_textWindow.Create(this, 0, 0, GetClientWidth(), GetClientHeight(), kTextWindowId);
    // The style sheet removes Qt's frame, so the lines that PaintFace draws are the only border
    // around the text.
    if (m_textWindow.HasWindow())
        m_textWindow.Widget()->setStyleSheet(QStringLiteral("border: none;"));
    BindScrollBar();
    // The scroll bar is 16 logical pixels wide; ConfigureScrollBar and FitToList place it where
    // the rows are.
    m_scrollBar.Create(this, 0, 0, ScaleByDpi(16), GetClientHeight(), kScrollBarId);
    m_scrollBar.UpdateGeometry();
    m_scrollBar.Redraw(ScrollBarPart::None, false, RepaintMode::Queued);
    // Both painters get the same font, so text measured on the back buffer fits what ends up on
    // the surface.
    for (rg_painter* surface : { &m_backBuffer, &m_surface })
        surface->SetFont(kDefaultFontText);
    m_backBuffer.Create(this, 0, 0, GetClientWidth(), GetClientHeight(), kBackBufferId);
    BindSurface();
    m_surface.SetTabStop(true);
    m_surface.SetFocusHeldByParent(true);
    m_surface.Create(this, 0, 0, GetClientWidth(), GetClientHeight(), kDisplayId);
    m_pollTimer.TimerEvent.Bind(m_target, 0, [this](rg_timer&, int32_t) { return OnPollTick(), 0; });
    // Created last; from here on, a deactivation of the program can close the list.
    m_appWatcher = std::make_unique<ComboAppWatcher>(*this);
}

void rg_TavenorZuGeKuang1::BindSurface()
{
    m_surface.MouseMoved.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t x, int32_t y, int32_t keys) {
        return OnMouseMove(x, y, keys), 0;
    });
    // A press only records itself; the action waits for the release, and a release without a press
    // on the surface does nothing.
    m_surface.LeftButtonDown.Bind(m_target, 0, [this](CWinControl&, int32_t, int32_t, int32_t, int32_t) {
        m_pressedInside = true;
        m_pressPending = true;
        return 0;
    });
    m_surface.LeftButtonUp.Bind(m_target, 0,
        [this](CWinControl&, int32_t, int32_t x, int32_t, int32_t) { return OnLeftButtonUp(x), 0; });
    m_surface.RightButtonUp.Bind(m_target, 0,
        [this](CWinControl&, int32_t, int32_t, int32_t, int32_t) { return OnRightButtonUp(), 0; });
    // Remembered so that OnPollTick can give the focus back to the box after closing the list.
    m_surface.FocusGained.Bind(m_target, 0, [this](CWinControl&, int32_t) { return m_surfaceFocus = true, 0; });
    m_surface.FocusLost.Bind(m_target, 0, [this](CWinControl&, int32_t) { return OnFocusLost(), 0; });
    // OnMouseWheel's result is returned, so 1 consumes the notch.
    m_surface.MouseWheel.Bind(m_target, 0,
        [this](CWinControl&, int32_t, int32_t delta, int32_t, int32_t, int32_t) { return OnMouseWheel(delta); });
}

void rg_TavenorZuGeKuang1::BindScrollBar()
{
    // Bar positions are 1-based: position 1 means row 0 at the top; a hidden bar being configured
    // causes no repaint.
    m_scrollBar.PositionChanged.Bind(m_target, 0, [this](rg_TavenorGunDongTiao1& bar, int32_t, int32_t position) {
        m_firstVisibleRow = position - 1;
        if (bar.IsVisible())
            RequestRepaint();
        return 0;
    });
    // Pressing or dragging the scroll bar counts as inside, so the poll timer does not close the
    // list meanwhile.
    m_scrollBar.MouseDown.Bind(m_target, 0,
        [this](rg_TavenorGunDongTiao1&, int32_t, int32_t, int32_t, int32_t) { return m_pressedInside = true, 0; });
    m_scrollBar.MouseUp.Bind(m_target, 0,
        [this](rg_TavenorGunDongTiao1&, int32_t, int32_t, int32_t, int32_t) { return m_pressedInside = false, 0; });
}

void rg_TavenorZuGeKuang1::BindTextWindow()
{
    // Likewise for presses in the text window.
    m_textWindow.LeftButtonDown.Bind(m_target, 0,
        [this](CWinControl&, int32_t, int32_t, int32_t, int32_t) { return m_pressedInside = true, 0; });
    m_textWindow.LeftButtonUp.Bind(m_target, 0,
        [this](CWinControl&, int32_t, int32_t, int32_t, int32_t) { return m_pressedInside = false, 0; });
    m_textWindow.ContentChanged.Bind(m_target, 0, [this](CWinControl&, int32_t) {
        PublishLook();
        // Only an editable box outside colour mode reports typed text; screen readers are updated
        // for every box.
        if (type == ComboType::Editable && m_selection.colourMode == 0)
            TextChanged.Fire(*this);
        return 0;
    });
    m_textWindow.KeyDown.Bind(m_target, 0,
        [this](CWinControl&, int32_t, int32_t key, int32_t keys) { return KeyPressed.Fire(*this, key, keys), 0; });
    m_textWindow.KeyUp.Bind(m_target, 0,
        [this](CWinControl&, int32_t, int32_t key, int32_t keys) { return KeyReleased.Fire(*this, key, keys), 0; });
}

void rg_TavenorZuGeKuang1::OnCreated()
{
    m_font.FromText(kDefaultFontText);
    // In colour mode the tooltip is reset to empty, and SetTooltip then shows only the Ctrl hint.
    if (m_selection.colourMode > 0)
        SetTooltip(CWString());
}

CWinControl* rg_TavenorZuGeKuang1::HostWindow() const
{
    // Read when needed rather than kept: a window of the chain may go first.
    CWinControl* top = Parent();
    // Walks up to the topmost ancestor. Example: a box on a panel on the main window gives the
    // main window; a box placed directly on it, or with no parent, gives null.
    while (top != nullptr && top->Parent() != nullptr)
        top = top->Parent();
    return top == Parent() ? nullptr : top;
}

void rg_TavenorZuGeKuang1::OnShown()
{
    // Only the first show measures the text and paints; later shows leave the state as it is.
    if (m_shown)
        return;
    m_textHeight = MeasureTextHeight();
    m_shown = true;
    RequestRepaint();
}

int32_t rg_TavenorZuGeKuang1::MeasureTextHeight() const
{
    return m_backBuffer.MeasureText(kTextSample).height;
}

void rg_TavenorZuGeKuang1::OnResized()
{
    const int32_t width = GetClientWidth();
    const int32_t height = GetClientHeight();
    // A zero width or height leaves the painters at their last size.
    if (width != 0 && height != 0) {
        m_backBuffer.Move(0, 0, width, height);
        m_surface.Move(0, 0, width, height);
    }
    // The face height is taken only while the list is closed, since an open box is taller by the
    // list.
    if (!m_listOpen)
        m_faceHeight = m_backBuffer.GetHeight();
    // A resize made by Resize during a paint must not queue another paint; any other resize
    // repaints.
    if (m_resizing)
        m_resizing = false;
    else
        RequestRepaint();
}

void rg_TavenorZuGeKuang1::Resize(int32_t left, int32_t top, int32_t width, int32_t height)
{
    const bool sizeChanges = width != GetWidth() || height != GetHeight();
    // Only a real size change raises the resize event that clears the flag.
    m_resizing = sizeChanges;
    Move(left, top, width, height);
    m_resizing = false;
}

// --- options ---

void rg_TavenorZuGeKuang1::SetItems(const CWString& text)
{
    m_selection.SetItems(text);
    // Clearing the marker makes the next PublishLook send the new rows.
    m_rowsPublishedOn = nullptr;
    m_textWindow.SetText(m_selection.SelectedText());
    RequestRepaint();
}

void rg_TavenorZuGeKuang1::SetSelectedIndex(int32_t index)
{
    m_selection.SetSelectedIndex(index);
    m_textWindow.SetText(m_selection.SelectedText());
    RequestRepaint();
}

void rg_TavenorZuGeKuang1::SetCaption(const CWString& caption)
{
    CWinControl::SetCaption(caption);
    // Zero makes LayoutAndPaint measure the new caption on its next run.
    m_captionWidth = 0;
}

void rg_TavenorZuGeKuang1::ApplyCaption()
{
    CWinControl::ApplyCaption();
    PublishLook();
}

void rg_TavenorZuGeKuang1::PublishLook()
{
    if (!HasWindow())
        return;
    // The rows go out once for each window and each change of the items.
    if (m_rowsPublishedOn != Widget()) {
        PublishAccessibleRows(*Widget(), ItemTexts());
        m_rowsPublishedOn = Widget();
    }
    PublishAccessibleLook(*Widget(),
        { .role = AccessibleRole::ComboBox,
            .name = AccessibleName(),
            .checked = false,
            .disabled = m_disabled,
            .value = GetCurrentText(),
            .selected = GetSelectedIndex(),
            .typing = IsListOnly() ? nullptr : m_textWindow.Widget() });
}

// Copies the item texts in item order for the screen-reader rows.
std::vector<CWString> rg_TavenorZuGeKuang1::ItemTexts() const
{
    std::vector<CWString> texts;
    texts.reserve(Items().Items().size());
    for (const rg_TavenorXiangMu& item : Items().Items())
        texts.push_back(item.text);
    return texts;
}

void rg_TavenorZuGeKuang1::ApplyAccessibleName()
{
    PublishLook();
}

void rg_TavenorZuGeKuang1::SetTooltip(const CWString& text)
{
    m_tooltipText = text;
    CWString shown = text;
    // In colour mode the Ctrl hint is appended, preceded by a full stop only when text is not
    // empty; an empty text shows the hint alone.
    if (m_selection.colourMode > 0) {
        if (!text.IsEmpty())
            shown += u"。";
        shown += u"如果需要定位上次颜色，按住Ctrl键再弹出列表";
    }
    m_surface.SetTooltip(shown);
}

void rg_TavenorZuGeKuang1::SetDisabled(bool disabled)
{
    m_disabled = disabled;
    // The box and its text window are both disabled; m_disabled is what the paint and the
    // published look read.
    SetEnabled(!disabled);
    m_textWindow.SetEnabled(!disabled);
    RequestRepaint();
}

void rg_TavenorZuGeKuang1::SetSelectionChangedHandler(EventSlot<rg_TavenorZuGeKuang1>::Handler handler,
    const CEventTarget& receiver)
{
    SelectionChanged.Bind(receiver, 0, std::move(handler));
}

int32_t rg_TavenorZuGeKuang1::FireSelectionChanged()
{
    return SelectionChanged.Fire(*this);
}

int32_t rg_TavenorZuGeKuang1::FireColourChanged()
{
    return ColourChanged.Fire(*this);
}

void rg_TavenorZuGeKuang1::LoadItemIcon()
{
    CByteBuffer svg;
    // With both icon sizes set, the icon is scaled by DPI; otherwise it is a square of the
    // measured text height, not scaled again, measuring now if the box has not been shown yet.
    if (iconWidth != 0 && iconHeight != 0) {
        m_pictures.LoadSvgPicture(svg, iconWidth, iconHeight, SvgScaling::ByDpi);
    } else {
        if (m_textHeight == 0)
            m_textHeight = MeasureTextHeight();
        m_pictures.LoadSvgPicture(svg, m_textHeight, m_textHeight, SvgScaling::None);
    }
    RequestRepaint();
}

// --- repaint ---

void rg_TavenorZuGeKuang1::RequestRepaint()
{
    // Pending messages are handled first, so the paint sees the state that those events leave
    // behind.
    ProcessPendingMessages();
    m_repaintQueue.Add(CByteBuffer());
    m_repaintQueue.ProcessAll();
}

void rg_TavenorZuGeKuang1::LayoutAndPaint()
{
    // Published even while painting is off or the box is not shown, so screen readers stay
    // current.
    PublishLook();
    if (!paintingEnabled || !m_shown || !HasWindow())
        return;
    // Counts only paints that actually run.
    ++m_paintCount;
    // The caption width is measured once per caption; SetCaption resets it to 0.
    if (!GetCaption().IsEmpty() && m_captionWidth == 0)
        m_captionWidth = m_backBuffer.MeasureText(GetCaption()).width;
    // Everything moves first; the paint below only reads where things went.
    PlaceList();
    PlaceTextWindow();
    // Read after PlaceList, so the fit and the paint both use the state the placing left.
    const bool listOpen = m_listOpen;
    if (listOpen)
        FitToList();
    else
        FitToFace();
    const ComboGeometry geometry = Geometry();
    if (listOpen)
        PaintList(geometry);
    PaintFace(geometry);
    PaintArrows(geometry);
    // The only drawing on the visible surface; everything before this went to the back buffer.
    m_surface.CopyArea(m_backBuffer, 0, 0, m_backBuffer.GetWidth(), m_backBuffer.GetHeight());
}

void rg_TavenorZuGeKuang1::FitToFace()
{
    // A zero face height is not known yet; otherwise the box shrinks back to the face alone.
    if (m_faceHeight != 0 && m_faceHeight != m_backBuffer.GetHeight())
        Resize(GetLeft(), GetTop(), GetWidth(), m_faceHeight);
    m_scrollBar.SetVisible(false);
}

// --- face ---

int32_t rg_TavenorZuGeKuang1::Margin() const
{
    return ScaleByDpiTruncated(margin);
}

ComboGeometry rg_TavenorZuGeKuang1::Geometry() const
{
    return ComboGeometry({ .canvasWidth = m_backBuffer.GetWidth(),
        .canvasHeight = m_backBuffer.GetHeight(),
        .clientWidth = GetClientWidth(),
        .clientHeight = GetClientHeight(),
        .faceHeight = m_faceHeight,
        .margin = Margin(),
        .textHeight = m_textHeight,
        .iconWidth = m_pictures.IconWidth(),
        .iconHeight = m_pictures.IconHeight(),
        .captionWidth = m_captionWidth,
        .itemCount = Items().Count(),
        .listOpen = m_listOpen,
        .list = m_list });
}

void rg_TavenorZuGeKuang1::PaintFace(const ComboGeometry& geometry)
{
    const int32_t top = geometry.FaceTop();
    const int32_t h = geometry.FaceHeight();
    m_backBuffer.SetPenColour(ResolveFace(m_hover ? hoverBorderColour : borderColour));
    m_backBuffer.SetBrushColour(ResolveFace(faceColour));
    // The face rectangle spans the whole canvas width, with the hover border colour while the
    // pointer is over the box.
    m_backBuffer.DrawRect(0, top, geometry.CanvasWidth(), top + h);
    // An editable box gets vertical lines at both sides of its text window; the left line is
    // skipped when the window starts at x 0.
    if (!IsListOnly()) {
        const int32_t left = geometry.TextWindowLeft();
        if (left > 0)
            m_backBuffer.DrawLine(left, top, left, top + h);
        const int32_t right = m_textWindow.GetLeft() + m_textWindow.GetWidth();
        m_backBuffer.DrawLine(right, top, right, top + h);
    }
    // The paint position that PaintItem starts from: the margin in, at the face top.
    m_paintX = geometry.Margin();
    m_paintY = top;
    RowStyle style;
    style.caption = true;
    // The swatch clip is 3/8 of the row, with integer parts: h 24 gives 3 + 6 = 9.
    style.swatchClip = h / 8 + h / 4;
    const int32_t selected = GetSelectedIndex();
    // With a selection, its text is drawn on the face only for list-only boxes, since the text
    // window shows it otherwise; with none, item 0's look is drawn without text, or nothing at all
    // when there are no items.
    if (selected >= 0) {
        style.noText = !IsListOnly();
        PaintItem(&Items().At(selected), h, style);
    } else {
        style.noText = true;
        PaintItem(Items().Count() > 0 ? &Items().At(0) : nullptr, h, style);
    }
}

void rg_TavenorZuGeKuang1::PlaceTextWindow()
{
    if (IsListOnly()) {
        m_textWindow.SetVisible(false);
        return;
    }
    const PixelBox place = Geometry().TextWindow();
    m_textWindow.Move(place.left, place.top, place.width, place.height);
    m_textWindow.SetVisible(true);
}

void rg_TavenorZuGeKuang1::PaintArrows(const ComboGeometry& geometry)
{
    const ArrowSquares squares = geometry.Arrows();
    // The arrows look hot while the pointer is over them or the list is open.
    const bool hot = m_arrowHover || m_listOpen;
    m_backBuffer.SetPenColour(hot ? kArrowHotPen : ResolveFace(borderColour));
    m_backBuffer.SetBrushColour(hot ? kArrowHotBrush : kArrowBrush);
    // Three squares stacked one side plus one gap apart: firstTop 4, side 3, gap 2 gives tops 4, 9
    // and 14.
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t top = squares.firstTop + i * (squares.side + squares.gap);
        m_backBuffer.DrawRect(squares.left, top, squares.right, top + squares.side);
    }
}

// --- input ---

void rg_TavenorZuGeKuang1::OnMouseMove(int32_t x, int32_t y, int32_t keys)
{
    // Every change sets this flag, and the move ends in at most one repaint.
    bool due = false;
    m_hoverRow = Geometry().RowAt(y, m_firstVisibleRow);
    if (m_hoverRow != m_lastHoverRow) {
        m_lastHoverRow = m_hoverRow;
        due = true;
    }
    // When Track returns 1 the box counts as hovered, and the poll timer stops while the pointer
    // is back over it.
    if (m_hoverHelper.Track(this, x, y) == 1) {
        m_hover = true;
        m_pollTimer.SetInterval(0);
        due = true;
    }
    const bool overArrows = Geometry().OverArrows(x, y);
    if (overArrows != m_arrowHover) {
        m_arrowHover = overArrows;
        due = true;
    }
    if (due)
        RequestRepaint();
    // Fires on every move, repainted or not.
    MouseMoved.Fire(*this, x, y, keys);
}

void rg_TavenorZuGeKuang1::OnLeftButtonUp(int32_t x)
{
    m_pressedInside = false;
    // Only a release that follows a press on the surface acts.
    if (!m_pressPending)
        return;
    m_pressPending = false;
    if (!m_listOpen && Geometry().LeftOfArrows(x)) {
        // A FaceClicked handler may destroy the box, so the alive flag is checked before touching
        // members; 1 from the handler keeps the list closed.
        const std::shared_ptr<bool> alive = AliveFlag();
        const int32_t veto = FaceClicked.Fire(*this);
        if (!*alive || veto == 1)
            return;
    }
    // Clicks on the arrows, and clicks on an open list, toggle the list directly.
    ToggleList();
}

void rg_TavenorZuGeKuang1::OnRightButtonUp()
{
    // Closing may run handlers that destroy the box, so the alive flag guards the paste.
    const std::shared_ptr<bool> alive = AliveFlag();
    if (m_listOpen)
        ToggleList();
    // A list-only box does nothing further (opening the text as a web
    // address is not part of this program); the others paste.
    if (*alive && !IsListOnly())
        m_textWindow.SetText(FromQString(QGuiApplication::clipboard()->text()));
}

int32_t rg_TavenorZuGeKuang1::OnMouseWheel(int32_t delta)
{
    const WheelTurn turn = delta > 0 ? WheelTurn::AwayFromUser : WheelTurn::TowardUser;
    if (m_scrollBar.IsVisible()) {
        // One row per 120 units, truncated: a delta of 240 moves up 2 rows, and a delta of 60 does
        // not move at all.
        m_scrollBar.SetPosition(m_scrollBar.Position() - delta / 120);
        return 1;
    }
    // A closed box steps through items only while the pointer is over it; 0 lets the wheel go on
    // to other windows.
    if (!m_hover)
        return 0;
    const std::optional<int32_t> next = m_selection.WheelTarget(turn);
    if (!next)
        return 0;
    // SetSelectedIndex fires nothing, so the change is reported here.
    SetSelectedIndex(*next);
    FireSelectionChanged();
    // One notch reaches one handler, not the windows under the box as well.
    return 1;
}

void rg_TavenorZuGeKuang1::OnHoverLeft()
{
    m_hover = false;
    m_arrowHover = false;
    // Forgetting the last row makes the next move over a row repaint.
    m_lastHoverRow = -1;
    RequestRepaint();
    if (m_listOpen) {
        // The timer is stopped, then started at kPollInterval, so it watches for a press outside
        // while the pointer is off the open list.
        m_pollTimer.SetInterval(0);
        m_pollTimer.SetInterval(kPollInterval);
    }
}

void rg_TavenorZuGeKuang1::OnFocusLost()
{
    m_surfaceFocus = false;
    // Focus lost during Reparent is ignored, so moving the window does not close the list.
    if (m_reparenting)
        return;
    CloseWithoutPick();
}

void rg_TavenorZuGeKuang1::CloseWithoutPick()
{
    // A closed box needs neither a state change nor a repaint.
    if (!m_listOpen)
        return;
    m_listOpen = false;
    RequestRepaint();
}

void rg_TavenorZuGeKuang1::OnApplicationInactive()
{
    CloseWithoutPick();
}

void rg_TavenorZuGeKuang1::OnPollTick()
{
    // Closed some other way meanwhile: nothing left to watch for.
    if (!m_listOpen) {
        m_pollTimer.SetInterval(0);
        return;
    }
    // With the left button up, any earlier press has ended, so the inside mark is cleared and
    // polling continues.
    if ((MouseButtonsDown() & MouseKeys::Left) == 0) {
        m_pressedInside = false;
        return;
    }
    // A press that began on the surface, scroll bar or text window leaves the list open.
    if (m_pressedInside)
        return;
    // A press outside: polling stops, the list closes without a pick, and the focus returns to the
    // box when the surface held it.
    m_pollTimer.SetInterval(0);
    m_listOpen = false;
    if (m_surfaceFocus)
        FocusOwnWindow();
    RequestRepaint();
}

void rg_TavenorZuGeKuang1::FocusOwnWindow()
{
    if (HasWindow())
        Widget()->setFocus(Qt::OtherFocusReason);
}
