#include "services/TimeMeasurement.h"

#include "platform/Random.h"
#include "text/TextFunctions.h"

rg_TavenorShiJianCeLiangLei::rg_TavenorShiJianCeLiangLei() : StartTick(GetTickCount()) { }

CWString rg_TavenorShiJianCeLiangLei::ElapsedText(const CWString& prefix)
{
    // The tick is 64 bits wide, so the difference stays right however long
    // the system has been up; it is negative only for a start tick set ahead.
    int64_t elapsed = static_cast<int64_t>(GetTickCount() - StartTick);
    StartTick = GetTickCount();
    return prefix + u"用时 " + FormatDuration(elapsed);
}
