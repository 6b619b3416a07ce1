#pragma once

#include "platform/CWString.h"

// The maker's addresses and the caption of the contact link, in one place.
// Until the product has pages of its own they lie under the reserved
// ".example" domain, which never leads anywhere real.
namespace BrandAddress {
inline constexpr char16_t kMakerHomePage[] = u"https://www.lumaset.example/";
// The product's own page, which the main window gives the banner.
inline constexpr char16_t kProductPage[] = u"https://www.lumaset.example/lumaset/";
inline constexpr char16_t kContactPage[] = u"https://www.lumaset.example/contact/";
inline constexpr char16_t kContactCaption[] = u"联系我们";
}

// The program's about text, which the start-up sets and the banner's help
// shows; empty until it is set.
const CWString& AboutText();
void SetAboutText(const CWString& text);
