#pragma once

#include "repack_ext_rules.h"

#include "platform/report/crystal_report.h"
#include "repack/repack_form.h"

namespace vw::repack_ext {

// The repack screen of a central dispensing unit: records of vantrelext with eight notes
// named by the pharmacy, stickers printed from printpackext. Its rules live in
// repack_ext_rules; its form is the repack form built from this screen's tables.
class frmVantrelExt : public vw::repack::RepackForm {
    Q_OBJECT
public:
    frmVantrelExt();  // runs the load

    void Form_Load();
    void PrintCommand();  // button 6

    qint16 SheetCount = 0;
    // The report engine of print method 1; the tests look at what it was given.
    vw::report::CrystalReport Rpt;

protected:
    void printButton() override { PrintCommand(); }

private:
    void runOutput(const vw::sticker_print::PrintSettings& settings);
};

}  // namespace vw::repack_ext
