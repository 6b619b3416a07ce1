#pragma once

#include "components/FileDropManager.h"
#include "components/ScrollBar.h"
#include "platform/Arrays.h"
#include "platform/Event.h"
#include "gui/Container.h"
#include "gui/EditBox.h"
#include "gui/Painter.h"
#include "gui/Timer.h"
#include "services/RunOnceQueue.h"
#include "tree/JsonDocument.h"
#include "tree/TreeBoxCore.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Why the current node changed, as CurrentChangedEvent reports it.
enum class SelectCause : int32_t { Program = 0, LeftClick = 1, Keyboard = 2, RightClick = 3 };

// Which mouse button a press came from, as OnMouseDown takes it.
enum class PressButton : int32_t { Left = 0, Right = -1 };

// Modifier flags of OnKeyDown and KeyPressedEvent (Left and Right with Alt
// scroll sideways; the owner's shortcuts read Ctrl and Shift).
inline constexpr int32_t kCtrlModifier = 0x2000;
inline constexpr int32_t kAltModifier = 0x4000;
inline constexpr int32_t kShiftModifier = 0x8000;

// Device-pixel metrics of one paint, from the font, the options and the DPI
// factor. Every x here is logical: measured from the left edge of the whole
// drawing, which may be wider than the view and scrolled sideways.
struct TreeRowMetrics {
    int32_t margin = 6;
    int32_t indentOffset = 0;
    int32_t buttonSize = 15;
    int32_t textHeight = 0;
    int32_t rowHeight = 0;
    int32_t rowSpacing = 3;
    int32_t buttonColumn = 15;
    int32_t checkColumn = 0;
    int32_t imageSize = 0;

    int32_t Pitch() const { return rowSpacing + rowHeight; }
    int32_t Gap() const { return buttonColumn > 0 ? static_cast<int32_t>(0.8 * margin) : 0; }
    int32_t RowTop(int32_t row) const { return row * Pitch() + margin; }
    int32_t RowLeft(int32_t level) const { return margin + (margin + buttonSize) * level + indentOffset; }
    int32_t CheckX(int32_t level) const { return RowLeft(level) + buttonColumn + Gap(); }
    int32_t ImageX(int32_t level) const;
    int32_t LabelX(int32_t level) const;
    // round(0.5 x (row height - h)), halves away from zero.
    int32_t CentringOffset(int32_t height) const;
    // The painted row under a height; may be outside the painted rows.
    int32_t RowAt(int32_t y) const { return Pitch() > 0 ? (y - margin) / Pitch() : 0; }
};

// The owner-drawn tree view. Nodes live in the window-free base (one byte
// buffer with its index, tables built on a worker); this class paints one
// page of them into a view-sized back buffer, lays out the scroll bars, and
// turns the mouse, the keys and in-place label editing into changes and
// events. Owners set the public options and then call Relayout(-1).
//
// Both drawing surfaces are as large as the view; the drawing's width and its
// left edge are kept as logical values and every row is painted shifted by
// that left edge, so a deep tree with long labels costs no more memory than a
// shallow one.
class rg_TavenorShuXingKuang : public rg_ZuJianBuJuQi, public TreeBoxCore {
public:
    static constexpr std::string_view kClassName = "rg_TavenorMingLingJi_ChuangKouZuJian::rg_TavenorShuXingKuang";
    static constexpr int32_t kNoPosition = 0x7FFFFFFF;
    static constexpr int32_t kEditDelay = 200;
    static constexpr int32_t kResizePoll = 50;

    rg_TavenorShuXingKuang();
    ~rg_TavenorShuXingKuang() override;

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    // --- Options, written by the owner before a Relayout(-1) ---------------
    rg_TavenorWenJianTuoFangLei FileDrop;
    int32_t IndentOffset = 0;
    int32_t NoHorizontalScrollBar = 0;
    int32_t DisabledLook = 0;
    // Carried with the tree box for its owner; the tree box never reads it.
    rg_TavenorJSON_package::rg_TavenorJSONLei JsonDocument;
    int32_t ClickToEdit = 0;
    uint32_t BackColour = 0xFFFFFF;
    int32_t FullRowSelect = 0;
    int32_t ClearSelectionOnEmptyClick = 0;
    int32_t ItemHeight = -1;
    CWString FontName;
    int32_t FontSize = 11;
    int32_t Margin = 6;
    int32_t RowSpacing = 3;
    int32_t HotTracking = 0;
    int32_t ShowLines = 1;
    int32_t ShowCheckBoxes = 0;
    int32_t NotifyReselect = 0;
    // Reason given with the next CurrentChangedEvent of SetCurrentIndex.
    SelectCause SelectReason = SelectCause::Program;

    // --- Layout and painting -------------------------------------------------
    // Lays out and paints with the node in the top row (-1 keeps the top
    // node). Nothing happens until the box is shown, nor while AutoRedraw is
    // 0. A call made while a paint runs makes that paint start over.
    void Relayout(int32_t firstNode) override;
    // A check box for states 0 to 2 at logical (x, y); 0 when nothing was drawn.
    int32_t DrawCheckBox(int32_t x, int32_t y, int32_t size, int32_t state);
    void DrawImage(int32_t x, int32_t y, int32_t image);
    // Decodes an image file and adds it to the image list; null or
    // undecodable bytes empty the list and give -1.
    int32_t AddImage(const CByteBuffer* pictureBytes);

    // --- Selection, expansion, editing ---------------------------------------
    int32_t SetCurrentIndex(int32_t node);
    int32_t FireItemExpanding(int32_t node);
    void FireItemClicked(int32_t node);
    void EnsureVisible(int32_t node);
    // 1 when the editor opened over the node's label.
    int32_t BeginLabelEdit(int32_t node, int32_t row);
    // Closes the editor; writes the text unless the owner refuses it or the
    // tree changed while the editor was open.
    void CommitLabelEdit();
    bool IsEditing() const;

    // --- Input, in the canvas's pixels (tests drive these directly too) --------
    void OnMouseDown(PressButton button, int32_t x, int32_t y);
    void OnLeftButtonUp(int32_t x, int32_t y);
    void OnDoubleClick(int32_t x);
    void OnMouseMove(int32_t x, int32_t y);
    void OnKeyDown(int32_t key, int32_t modifiers);
    void OnMouseWheel(int32_t notches);

    // --- State of the last paint -------------------------------------------
    int32_t FirstNode() const { return m_firstNode; }
    int32_t PageRows() const { return m_pageRows; }
    const TreeRowMetrics& Metrics() const { return m_metrics; }
    int32_t ButtonSize() const { return m_metrics.buttonSize; }
    int32_t TextHeight() const { return m_metrics.textHeight; }
    int32_t RowHeight() const { return m_metrics.rowHeight; }
    bool VScrollShown() const { return m_vScrollShown; }
    bool HScrollShown() const { return m_hScrollShown; }
    int32_t KeepAtEnd() const { return m_keepAtEnd; }
    // Width of the whole drawing (at least the view, at most 65535) and the
    // left edge of the view within it (0 or negative).
    int32_t CanvasWidth() const { return m_canvasWidth; }
    int32_t CanvasLeft() const { return m_canvasLeft; }
    int32_t HotIndex() const { return m_hotIndex; }
    int32_t HotRow() const { return m_hotRow; }
    bool EditArmed() const { return m_editArmed; }
    const std::vector<int32_t>& RowNodes() const { return m_rowNodes; }
    const std::vector<int32_t>& RowButtonX() const { return m_rowButtonX; }
    const std::vector<int32_t>& RowCheckX() const { return m_rowCheckX; }
    const std::vector<int32_t>& RowLabelLeft() const { return m_rowLabelLeft; }
    const std::vector<int32_t>& RowLabelRight() const { return m_rowLabelRight; }
    // The full label of a painted row whose label is not wholly in view.
    CWString RowTooltip(int32_t row) const;
    int64_t PaintPasses() const { return m_paintPasses; }

    rg_TavenorGunDongTiao1& VScrollBar() { return m_vScrollBar; }
    rg_TavenorGunDongTiao1& HScrollBar() { return m_hScrollBar; }
    const rg_painter& BackBuffer() const { return m_backBuffer; }
    const rg_painter& Canvas() const { return m_canvas; }
    rg_edit_box& LabelEdit() { return m_labelEdit; }
    rg_timer& EditDelayTimer() { return m_editDelayTimer; }

    // --- Events (handler(tree box, id, ...)) ----------------------------------
    EventSlot<rg_TavenorShuXingKuang, const rg_WenBenShuZuLei&> PathsDroppedEvent;
    EventSlot<rg_TavenorShuXingKuang> ItemRightClickedEvent;
    // Nonzero keeps the old text.
    EventSlot<rg_TavenorShuXingKuang, int32_t, const CWString&, const CWString&> LabelEditedEvent;
    // Nonzero: no editing.
    EventSlot<rg_TavenorShuXingKuang, int32_t, const CWString&> BeforeLabelEditEvent;
    // Node, reason (SelectCause), same-node flag.
    EventSlot<rg_TavenorShuXingKuang, int32_t, int32_t, int32_t> CurrentChangedEvent;
    EventSlot<rg_TavenorShuXingKuang, int32_t> HotItemChangedEvent;
    EventSlot<rg_TavenorShuXingKuang, int32_t, int32_t> KeyPressedEvent;
    // Nonzero vetoes the expansion or collapse.
    EventSlot<rg_TavenorShuXingKuang, int32_t> ItemExpandingEvent;
    EventSlot<rg_TavenorShuXingKuang, int32_t> ExpandButtonClickedEvent;
    // Nonzero vetoes the change.
    EventSlot<rg_TavenorShuXingKuang, int32_t> CheckBoxClickingEvent;
    EventSlot<rg_TavenorShuXingKuang, int32_t> CheckStateChangedEvent;
    EventSlot<rg_TavenorShuXingKuang, int32_t> ItemClickedEvent;

protected:
    void CreateComponents() override;
    int32_t FireCurrentChanged(int32_t node, int32_t reason, int32_t sameNode) override;
    void OnItemsCleared() override;

private:
    struct PaintedRow {
        int32_t left = 0;
        int32_t top = 0;
        int32_t level = 0;
        bool hasButton = false;
        int32_t labelStart = 0;
        int32_t labelEnd = 0;
    };
    enum class PassEnd { Done, StartOver, StartAtTop };

    // Binding.
    void CreateChildren();
    void BindSurfaces();
    void BindSurface(CWinControl& surface);
    void BindScrollBar(rg_TavenorGunDongTiao1& bar);
    void BindEditor();

    // Window handlers.
    void OnResized();
    void OnTimer(rg_timer& timer);
    void OnScrollPositionChanged(rg_TavenorGunDongTiao1& bar, int32_t position);
    void OnThumbReleased(rg_TavenorGunDongTiao1& bar);
    void OnFileDropped(int32_t count, int32_t index, const CWString& path);
    bool LeftButtonUp() const;

    // Painting.
    PassEnd PaintPass(int32_t firstNode);
    void PreparePass(int32_t firstNode);
    void ComputeMetrics();
    CWString RowFontText(bool bold, bool underline) const;
    void SetRowFont(bool bold, bool underline);
    bool PaintRows();
    void PaintRow(int32_t node, int32_t row, LocationHint& hint);
    void PaintButton(int32_t x, int32_t y, bool collapsed);
    void PaintFullRowHighlight(int32_t y);
    void PaintCheckAndImage(int32_t node, LocationHint& hint, int32_t level, int32_t y);
    void PaintLabel(int32_t node, LocationHint& hint, const CWString& label, const PaintedRow& painted);
    bool PaintLines();
    void PaintRowLines(int32_t row, std::vector<int32_t>& openRows, int32_t& previousLevel);
    void PaintAncestorLines();
    void PaintHorizontalLine(int32_t row);
    void LogicalLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void LogicalRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void UpdateTooltips();
    int32_t ViewWidth() const;
    void PlaceScrollBars();
    void SetHorizontalRange();
    PassEnd SetVerticalRange();
    void ShowScrollBars();
    static CWString RowLabel(const CWString& text);

    // Interaction.
    bool IsPaintedRow(int32_t row) const { return row >= 0 && row < static_cast<int32_t>(m_rowNodes.size()); }
    int32_t LogicalX(int32_t x) const { return x - m_canvasLeft; }
    bool OnButton(int32_t row, int32_t x) const;
    bool OnCheckBox(int32_t row, int32_t x) const;
    bool OnLabel(int32_t row, int32_t x) const;
    void ClickLabel(PressButton button, int32_t row, int32_t x);
    void ClickOutside();
    void StepRow(int32_t step);
    void ExpandByKey(bool expand);
    void ScrollToRow(int32_t target);
    void ScrollSideways(int32_t position);
    void PlaceEditor(int32_t row);
    void SelectWholeLabel();

    rg_WenBenShuZuLei m_droppedPaths;
    rg_TavenorDuiLieWeiYiLei m_paintGuard;
    rg_TavenorGunDongTiao1 m_vScrollBar;
    rg_TavenorGunDongTiao1 m_hScrollBar;
    rg_painter m_hScrollCover;
    rg_painter m_vScrollCover;
    rg_edit_box m_labelEdit;
    rg_painter m_backBuffer;
    rg_painter m_canvas;
    rg_timer m_editDelayTimer;
    rg_timer m_resizeTimer;

    TreeRowMetrics m_metrics;
    int32_t m_pageRows = 0;
    int32_t m_firstNode = 0;
    bool m_isShown = false;
    bool m_vScrollShown = false;
    bool m_hScrollShown = false;
    int32_t m_keepAtEnd = 0;
    int32_t m_canvasWidth = 0;
    int32_t m_canvasLeft = 0;
    int32_t m_widest = 0;
    CWString m_rowFont;
    int64_t m_paintPasses = 0;

    std::vector<int32_t> m_rowNodes;
    std::vector<int32_t> m_rowButtonX;
    std::vector<int32_t> m_rowCheckX;
    std::vector<int32_t> m_rowLabelLeft;
    std::vector<int32_t> m_rowLabelRight;
    std::vector<PaintedRow> m_painted;
    std::vector<CWString> m_rowLabels;
    std::unordered_map<int32_t, CWString> m_rowTooltips;

    int32_t m_hotRow = 0;
    int32_t m_hotIndex = -1;
    int32_t m_hoverIndex = 0;
    bool m_editArmed = false;
    bool m_arrowKeyReady = true;

    // The label being edited: its node, its text when the editor opened, and
    // the generation of the tree then. A commit after the tree changed would
    // write into whatever node now has that index, so it only closes.
    int32_t m_editNode = -1;
    CWString m_editOldText;
    uint64_t m_editGeneration = 0;

    // Last, so it goes first: events that the children raise while they are
    // torn down (a focus loss) no longer reach the tree box.
    CEventTarget m_target;
};
