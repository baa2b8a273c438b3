/*
 * Passes a click on to the gateway as CleanPackageData; asking, hiding and click hookup come from
 * PublisherControl.
 */
#include "publisher/hw_zhu_xiao.h"

#include "platform/android.h"
#include "publisher/adss.h"

void HWZhuXiao::Clicked() {
    ADSS::Ins(world())->CleanPackageData();
}

void HWZhuXiao::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("TestValue", &HWZhuXiao::TestValue);
    e.Message("setZhuXiao", &HWZhuXiao::setZhuXiao);
}
