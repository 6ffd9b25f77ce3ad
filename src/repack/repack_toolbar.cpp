/*
 * Fills the caller's image list with the six toolbar pictures, then builds the toolbar on the
 * given frame, ties it to that list and adds the numbered buttons with their Thai texts.
 */
#include "repack_toolbar.h"

#include "platform/forms/scale.h"

namespace vw::repack {

vw::forms::NumberedToolbar* BuildRepackToolbar(QWidget* frame, vw::forms::ImageList& images) {
    using vw::forms::Picture;
    // The pictures go in by the same order as buttons 1 to 6 below, add first and print last; the
    // two orders have to change together.
    for (Picture p : {Picture::Add, Picture::Delete, Picture::Save, Picture::Cancel, Picture::Exit, Picture::Print})
        images.add(p);
    auto* toolbar = new vw::forms::NumberedToolbar(frame);
    toolbar->setImageList(&images);
    toolbar->addButton(1, QStringLiteral("เพิ่มข้อมูล Vantrel ยาใหม่"));
    toolbar->addButton(2, QStringLiteral("ลบข้อมูล Vantrel ยา"));
    toolbar->addButton(3, QStringLiteral("บันทึกข้อมูล Vantrel ยา"));
    toolbar->addButton(4, QStringLiteral("ยกเลิกการบันทึกข้อมูล Vantrel ยา"));
    toolbar->addButton(5, QStringLiteral("ออก"));
    toolbar->addButton(6, QStringLiteral("พิมพ์สติกเกอร์ Vantrel ยา"));
    vw::forms::placeTwips(toolbar, 0, 0, 3400, 480);
    return toolbar;
}

}  // namespace vw::repack
