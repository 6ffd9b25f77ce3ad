#pragma once

#include "repack_form.h"
#include "repack_rules.h"

#include "platform/report/crystal_report.h"
#include "sticker_print/print_command.h"

#include <functional>
#include <memory>

namespace vw::repack {

// The repack screen: records repack batches of table vantrel. Its rules live in
// repack_rules; its form is the repack form built from this screen's tables.
class frmVantrel : public RepackForm {
    Q_OBJECT
public:
    frmVantrel();  // runs the load

    // The print command (toolbar button 6), on in the edit state. The screen's own command
    // runs unless another is installed here (for tests that watch what it reads).
    using PrintCommand = std::function<void(frmVantrel&)>;
    static PrintCommand& printCommand();

    // What the print command reads: the picked record's id and the entry boxes' texts.
    const RepackSession& rules() const { return session; }
    EntryValues entryValues() const { return session.values; }

    void Form_Load();
    // Button 6: the installed print command, else the screen's own (RunPrint).
    void PrintStickersHook();
    // The screen's own print command: the batch from the picked record, then the output by
    // print method (the sticker report, or the print panel over the preview).
    vw::sticker_print::PrintCommandResult RunPrint();
    // The entry boxes as the print command compares them with the saved record.
    vw::sticker_print::EntryValues printEntryValues() const;

    int PreviewScale = 80;
    int TwoPerPrint = 0;
    int SheetCount = 0;
    // The report control of print method 1.
    std::unique_ptr<vw::report::CrystalReport> Rpt;

protected:
    void printButton() override { PrintStickersHook(); }
};

}  // namespace vw::repack
