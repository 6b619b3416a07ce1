#pragma once

#include "components/ComboGeometry.h"
#include "components/ComboSelection.h"
#include "components/HoverHelper.h"
#include "components/PictureGroup.h"
#include "components/ScrollBar.h"
#include "platform/Event.h"
#include "gui/Container.h"
#include "gui/EditBox.h"
#include "gui/Painter.h"
#include "gui/Timer.h"
#include "services/ControlBinding.h"
#include "services/FontDescription.h"
#include "services/RunOnceQueue.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;

// How the box treats its text: 2 shows the selected item's text on the face.
enum class ComboType : int32_t { Editable = 1, ListOnly = 2 };

// What opening the list does to its scroll position.
enum class OpenScrolling : int32_t { KeepPosition = 0, ShowSelection = 1, ToTop = 2 };

// The colour window a colour box opens for its custom colour: given the box
// and the current colour, the colour chosen, or -1 when cancelled.
using ColourWindowFunction = std::function<int32_t(CWinControl& box, int32_t colour)>;
// Registers the colour window of the program; none is registered by default.
void SetColourWindow(ColourWindowFunction window);

// The owner-drawn combo box: a face one row high with a caption, an item
// icon, the selected item's text and three arrow squares; a click opens the
// list of items under (or over) the face, in the same window made taller.
// The wheel over a closed box steps through the items with wrap-around.
//
// Everything is drawn into a hidden back buffer and shown in one copy;
// repaint requests are merged, so a paint never runs inside another.
class rg_TavenorZuGeKuang1 : public rg_ZuJianBuJuQi, public ComboBoxBinding {
    // First, as the public options below refer into it.
    ComboSelection m_selection;

public:
    static constexpr int32_t kPollInterval = 50;

    rg_TavenorZuGeKuang1();
    ~rg_TavenorZuGeKuang1() override;

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    // Items from an item text (lines of "text|value|icon|extra", or pairs of
    // text and value on separate lines); the selection is kept when it still exists.
    void SetItems(const CWString& text);
    // An index outside the items selects nothing; fires no event.
    void SetSelectedIndex(int32_t index) override;
    int32_t GetSelectedIndex() const override { return m_selection.GetSelectedIndex(); }
    void SetCaption(const CWString& caption);
    void SetTooltip(const CWString& text);
    void SetListOnly() { type = ComboType::ListOnly; }
    // Greys the rows and disables the window.
    void SetDisabled(bool disabled);
    bool IsDisabled() const { return m_disabled; }
    void SetSelectionChangedHandler(EventSlot<rg_TavenorZuGeKuang1>::Handler handler, const CEventTarget& receiver);
    int32_t FireSelectionChanged();
    int32_t FireColourChanged();
    // The item icon as picture 0, a square as high as the text unless an
    // icon size is set.
    void LoadItemIcon();
    int32_t GetColourValue() const override { return m_selection.GetColourValue(); }
    void SetColourValue(int32_t colour) override;
    // Asks for a repaint; requests made while one runs give one more paint.
    void RequestRepaint();
    // Places the list and paints everything now.
    void LayoutAndPaint();

    // --- the list ---
    void ToggleList();
    void PlaceList();
    // Places the list for a box whose top is at `top` of its parent's client
    // area (kDefaultControlSize: where it is now), and gives its height.
    int32_t ComputeListHeight(int32_t top);
    int32_t GetRowHeight() const;
    int32_t GetVisibleRowCount() const;
    CWString GetItemText(int32_t index) const;
    int32_t GetItemValue(int32_t index) const;
    CWString GetCurrentText() const;

    // --- geometry of the current look, for painting and hit tests ---
    // From the sizes as they are now and the list as it was last placed.
    ComboGeometry Geometry() const;
    int32_t FaceHeight() const { return m_faceHeight; }
    int32_t Margin() const;
    ArrowSquares ArrowGeometry() const { return Geometry().Arrows(); }

    bool IsListOpen() const { return m_listOpen; }
    // The side the list opened on last, also once it is closed again.
    bool IsListAbove() const { return m_list.side == ListSide::Above; }
    int32_t ListHeight() const { return m_list.height; }
    int32_t FirstVisibleRow() const { return m_firstVisibleRow; }
    int32_t HoverRow() const { return m_hoverRow; }
    bool IsHovered() const { return m_hover; }
    int32_t TextHeight() const { return m_textHeight; }
    int64_t PaintCount() const { return m_paintCount; }
    const ComboItemList& Items() const { return m_selection.Items(); }
    const rg_TavenorTuPianZu& Pictures() const { return m_pictures; }
    const rg_painter& DisplaySurface() const { return m_surface; }
    const rg_TavenorGunDongTiao1& ScrollBar() const { return m_scrollBar; }
    const rg_edit_box& TextWindow() const { return m_textWindow; }
    rg_edit_box& TextWindow() { return m_textWindow; }

    // ComboBoxBinding.
    CWString KeyCaption() const override { return GetCaption(); }
    int32_t ColourMode() const override { return m_selection.colourMode; }

    // Nonzero: the items are colours.
    void SetColourMode(int32_t mode);
    // The colour of item 0 in colour mode.
    int32_t CustomColour() const { return m_selection.customColour; }
    void SetCustomColour(int32_t colour);
    // Both are read by the next SetItems; the items shown keep their texts and icons.
    bool Numbering() const { return m_selection.Items().numbering != 0; }
    void SetNumbering(bool on) { m_selection.Items().numbering = on ? 1 : 0; }
    bool DefaultIcon() const { return m_selection.Items().defaultIcon != 0; }
    void SetDefaultIcon(bool on) { m_selection.Items().defaultIcon = on ? 1 : 0; }

    // Options without a setter: assign, then RequestRepaint.
    int32_t paintingEnabled = 1;
    // Logical pixels; both 0: the icon is as high as the text.
    int32_t iconHeight = 0;
    int32_t iconWidth = 0;
    int32_t margin = 5;
    uint32_t borderColour = 0xFF8800;
    uint32_t hoverBorderColour = 0x308DCE;
    uint32_t faceColour = 0xECECEC;
    uint32_t captionColour = 0xFF8800;
    ComboType type = ComboType::ListOnly;
    OpenScrolling openScrolling = OpenScrolling::ShowSelection;

    EventSlot<rg_TavenorZuGeKuang1> SelectionChanged;
    // Nonzero keeps the list from being scrolled and repainted this time.
    EventSlot<rg_TavenorZuGeKuang1> ListOpening;
    // After a list that was moved onto the top-level window came back.
    EventSlot<rg_TavenorZuGeKuang1> ListClosed;
    EventSlot<rg_TavenorZuGeKuang1, int32_t, int32_t, int32_t> MouseMoved;
    // A click on the closed face left of the arrows; 1 keeps the list closed.
    EventSlot<rg_TavenorZuGeKuang1> FaceClicked;
    EventSlot<rg_TavenorZuGeKuang1> ColourChanged;
    // From the text window of a box that is not list-only.
    EventSlot<rg_TavenorZuGeKuang1> TextChanged;
    // Virtual key and modifiers.
    EventSlot<rg_TavenorZuGeKuang1, int32_t, int32_t> KeyPressed;
    EventSlot<rg_TavenorZuGeKuang1, int32_t, int32_t> KeyReleased;

protected:
    void CreateComponents() override;
    void ApplyCaption() override;
    // The name is part of the look published to the screen readers.
    void ApplyAccessibleName() override;

private:
    friend class ComboAppWatcher;

    struct RowStyle {
        bool hover = false;
        bool selected = false;
        bool noText = false;
        int32_t swatchClip = 0;
        bool caption = false;
    };

    void BindSurface();
    void BindScrollBar();
    void BindTextWindow();
    bool IsListOnly() const { return type == ComboType::ListOnly; }
    void PlaceTextWindow();
    void SelectTypedText();
    void OnCreated();
    // Tells screen readers the name, the text on the face and the rows.
    void PublishLook();
    std::vector<CWString> ItemTexts() const;
    void OnShown();
    void OnResized();
    void OnMouseMove(int32_t x, int32_t y, int32_t keys);
    void OnLeftButtonUp(int32_t x);
    void OnRightButtonUp();
    void OnFocusLost();
    int32_t OnMouseWheel(int32_t delta);
    void OnHoverLeft();
    void OnPollTick();
    void OnApplicationInactive();
    void CloseWithoutPick();
    void FocusOwnWindow();
    int32_t MeasureTextHeight() const;
    // The top-level window, when the box sits deeper than directly on it.
    CWinControl* HostWindow() const;
    void Resize(int32_t left, int32_t top, int32_t width, int32_t height);

    void PickHoverRow();
    void OpenList();
    void ScrollSelectionIntoView();
    void PlaceWithoutHost(bool opened, bool closed);
    void PlaceOnHost(bool opened, bool closed);
    // The client height of the window the box sits in now.
    int32_t ParentHeight() const;
    // The box as high as the face and the open list, with the scroll bar
    // where the rows are; or, closed, as high as the face alone.
    void FitToList();
    void FitToFace();
    // Moves the box's window under another parent window, keeping the focus where it was.
    void Reparent(QWidget* parent);

    void PaintFace(const ComboGeometry& geometry);
    void PaintArrows(const ComboGeometry& geometry);
    void PaintList(const ComboGeometry& geometry);
    void ConfigureScrollBar(const ComboGeometry& geometry);
    void PaintItem(const rg_TavenorXiangMu* item, int32_t rowHeight, const RowStyle& style);
    void PaintSeparatorRow(int32_t rowHeight);
    void PaintIcon(const rg_TavenorXiangMu& item, int32_t rowHeight);
    void PaintSwatch(const rg_TavenorXiangMu& item, int32_t rowHeight, const RowStyle& style);
    void ApplyRowFont(bool bold);
    uint32_t SwatchColour(int32_t value) const;

    void PickColour();

    rg_edit_box m_textWindow;
    rg_TavenorGunDongTiao1 m_scrollBar;
    rg_painter m_backBuffer;
    rg_painter m_surface;
    rg_timer m_pollTimer;
    rg_TavenorTuPianZu m_pictures;
    rg_TavenorZiTiLei1 m_font;
    // The window the rows were last published on; null once the items changed.
    QPointer<QWidget> m_rowsPublishedOn;
    int32_t m_captionWidth = 0;
    int32_t m_faceHeight = 0;
    int32_t m_textHeight = 0;
    bool m_shown = false;
    CWString m_tooltipText;
    bool m_listOpen = false;
    bool m_hover = false;
    bool m_arrowHover = false;
    rg_TavenorYiRuYiChuShiJianLei m_hoverHelper;
    int32_t m_paintX = 0;
    int32_t m_paintY = 0;
    bool m_placedOpen = false;
    int32_t m_firstVisibleRow = 0;
    ListPlacement m_list;
    rg_TavenorDuiLieLei m_repaintQueue;
    bool m_resizing = false;
    int32_t m_lastHoverRow = -1;
    int32_t m_hoverRow = -1;
    int32_t m_savedLeft = 0;
    int32_t m_savedTop = 0;
    bool m_disabled = false;
    bool m_pressedInside = false;
    bool m_pressPending = false;
    bool m_surfaceFocus = false;
    // Qt moves the focus away while the box changes its parent window.
    bool m_reparenting = false;
    int32_t m_rowFontBold = -1;
    int64_t m_paintCount = 0;
    std::unique_ptr<QObject> m_appWatcher;
    CEventTarget m_target;
};
