#pragma once

#include "components/Button.h"
#include "gui/Container.h"
#include "gui/Hyperlink.h"
#include "gui/Label13.h"
#include "gui/Painter.h"
#include "gui/Timer.h"

#include <array>
#include <cstdint>
#include <memory>

namespace rg_Tavenor_GongNengChuangKou {

// The banner's pictures, each in five sizes, one per DPI step.
enum class BannerPicture : int32_t { Logo = 0, Help = 1, HomePage = 2, Contact = 3 };

// 0 for a scale factor up to 1.0, 1 up to 1.25, 2 up to 1.5, 3 up to 1.75, 4 above.
int32_t BannerDpiStep(double factor);
// The bitmap resource of a picture at a DPI step.
int32_t BannerPictureId(BannerPicture picture, int32_t step);

// The white strip along the top of the main window: three picture buttons
// over their links (help, contact, home page), a logo that drifts from side
// to side, and a rule along the bottom. It keeps its own height whatever its
// owner asks.
class rg_TavenorPinPaiHengFuLei1 : public rg_ZuJianBuJuQi {
public:
    rg_TavenorPinPaiHengFuLei1();

    int32_t DefaultWidth() const override;
    int32_t DefaultHeight() const override;

    // "-1" hides the home-page link and button; any other address (even an
    // empty one) shows them. The address becomes the link's, and the logo's
    // left turning point follows the last picture button shown.
    void SetHomePage(const CWString& address);
    // The logo turns before this control's left edge instead of the banner's
    // right edge; a control that is gone counts as none.
    void SetRightLimitControl(const CWinControl* control);

    // Where the logo heads: 0 right, 1 left; one direction for every banner.
    static int32_t Direction();
    static void SetDirection(int32_t direction);

    rg_TavenorAnNiu1& LogoButton() { return m_logoButton; }
    rg_TavenorAnNiu1& HelpButton() { return m_helpButton; }
    rg_TavenorAnNiu1& HomePageButton() { return m_homePageButton; }
    rg_TavenorAnNiu1& ContactButton() { return m_contactButton; }
    rg_ChaoJiLianJieKuang& HelpLink() { return m_helpLink; }
    rg_ChaoJiLianJieKuang& HomePageLink() { return m_homePageLink; }
    rg_ChaoJiLianJieKuang& ContactLink() { return m_contactLink; }
    const rg_label13& Marker() const { return m_marker; }
    const rg_painter& Separator() const { return m_separator; }
    const rg_timer& AnimationTimer() const { return m_timer; }

    // The bitmap resources, five DPI steps for each picture in the order of BannerPicture.
    std::array<int32_t, 20> PictureIds {};

    // The right button went down on a link, or the contact picture was right-clicked.
    EventSlot<rg_TavenorPinPaiHengFuLei1> RightClicked;
    // The help link or picture was clicked; nonzero keeps the about text from showing.
    EventSlot<rg_TavenorPinPaiHengFuLei1> HelpRequested;
    // The left button went down on the banner's own area.
    EventSlot<rg_TavenorPinPaiHengFuLei1> BackgroundClicked;

protected:
    QWidget* MakeWidget(QWidget* parent) override;
    void CreateComponents() override;

private:
    void SetPictures();
    void CreateLinks();
    void CreateLink(rg_ChaoJiLianJieKuang& link, int32_t x, int32_t id, const CWString& caption, uint32_t colour);
    void CreatePictureButtons();
    void CreateSeparator();
    void DrawRule();
    void OnCreated();
    void OnResized();
    void OnAnimationTick();
    int32_t RightLimit() const;
    void OnLinkLeftButtonDown(const CWinControl& sender);
    void OnPictureClicked(const rg_TavenorAnNiu1& sender);
    void OnPictureRightClicked(const rg_TavenorAnNiu1& sender);
    void RequestHelp();

    rg_ChaoJiLianJieKuang m_homePageLink;
    rg_ChaoJiLianJieKuang m_helpLink;
    rg_ChaoJiLianJieKuang m_contactLink;
    rg_timer m_timer;
    rg_label13 m_marker;
    rg_TavenorAnNiu1 m_logoButton;
    rg_TavenorAnNiu1 m_homePageButton;
    rg_TavenorAnNiu1 m_contactButton;
    rg_TavenorAnNiu1 m_helpButton;
    rg_painter m_separator;
    const CWinControl* m_rightLimit = nullptr;
    std::weak_ptr<const bool> m_rightLimitLifetime;
    CEventTarget m_target;
};

}
