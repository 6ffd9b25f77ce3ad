#pragma once

#include "repack_fixture.h"

#include "platform/forms/box_events.h"
#include "repack/frm_vantrel.h"
#include "schema_and_helpers/date_texts.h"
#include "schema_and_helpers/value_texts.h"

#include <QComboBox>
#include <QLineEdit>

// The repack screen on the delivered database with a sticker layout of known millimetres:
// a batch is recorded through the screen's own commands, picked, and printed from button 6.
class RepackPrintTest : public RepackTest {
protected:
    // Item n of the layout T9: its column, format and place in mm on the sticker.
    struct Item {
        int n;
        const char* column;
        int format;
        int left, top;
    };
    static constexpr Item kItems[] = {
        {1, "dlotno", 1, 18, 3}, {2, "dname", 1, 2, 9}, {3, "dexp", 3, 2, 15}, {4, "dvantrelok", 2, 30, 15}};

    void SetUp() override {
        RepackTest::SetUp();
        if (HasFatalFailure()) return;
        auto rs = db.openRecordset(QStringLiteral("rpttable"));
        rs.addNew();
        rs.setValue(QStringLiteral("rptcode"), QStringLiteral("T9"));
        for (int n = 1; n <= 20; ++n) rs.setValue(QStringLiteral("F%1_USE").arg(n), 0);
        for (const Item& it : kItems) {
            auto put = [&](const char* suffix, const QVariant& v) {
                rs.setValue(QStringLiteral("F%1%2").arg(it.n).arg(QLatin1String(suffix)), v);
            };
            put("", QString::fromLatin1(it.column));
            put("_TYPE", 1);
            put("_FIELDTYPE", it.format);
            put("_LEFT", it.left);
            put("_TOP", it.top);
            put("_WIDTH", 25);
            put("_LENGTH", 5);
            put("_FONT", QStringLiteral("Tahoma"));
            put("_FONTSIZE", 9);
            put("_FONTTYPE", QStringLiteral("0000"));
            put("_USE", 1);
        }
        rs.update();
        db.execute(QStringLiteral("INSERT INTO rptgabtable (RptCode, F00) VALUES ('T9', 3)"));
        // Print method 2, the panel over a preview, the default code T9.
        db.execute(QStringLiteral("UPDATE constant1 SET expnum1 = 2, exptext1 = 'N', exptext2 = 'T9', exptext3 = 'N'"));
    }

    // Add, type, save, pick: the batch as the screen records it. Returns its id.
    qint64 recordThroughTheScreen() {
        using vw::forms::setBoxText;
        form = new vw::repack::frmVantrel;
        form->resize(1200, 800);
        form->show();
        form->Toolbar_ButtonClick(1);
        setBoxText(form->Text(0), QStringLiteral("A1"));
        setBoxText(form->Text(2), QStringLiteral("1"));
        form->Text_LostFocus(2);
        setBoxText(form->Text(4), QStringLiteral("LOT77"));
        setBoxText(form->Text(6), QStringLiteral("6"));  // two sheets of six
        form->Text_LostFocus(6);
        setBoxText(form->Ed(0), QStringLiteral("05/01/2561"));
        form->Ed_LostFocus(0);
        setBoxText(form->Ed(2), QStringLiteral("05/01/2563"));
        form->Ed_LostFocus(2);
        form->Toolbar_ButtonClick(3);
        EXPECT_EQ(sink.count(), 0) << sink.texts().join(u'|').toStdString();
        const qint64 id = db.scalar(QStringLiteral("SELECT max(id) FROM vantrel")).toLongLong();
        form->Data->moveTo(form->Data->recordCount() - 1);
        form->DBGrid1_RowPick();
        EXPECT_EQ(form->pickedId(), id);
        return id;
    }

    // The texts the sticker must show for the record, by item, from the database row.
    std::vector<std::pair<Item, QString>> expectedTexts(qint64 id) {
        const auto row = db.openRecordset(QStringLiteral("SELECT * FROM vantrel WHERE id = ?"), {id});
        std::vector<std::pair<Item, QString>> out;
        out.push_back({kItems[0], row.value(QStringLiteral("dlotno")).toString()});
        out.push_back({kItems[1], row.value(QStringLiteral("dname")).toString()});
        out.push_back({kItems[2], Vantrel_Module::YmdToDmy(row.value(QStringLiteral("dexp")).toString())});
        out.push_back({kItems[3], Vantrel_Module::FormatNumberText(row.value(QStringLiteral("dvantrelok")), 0, 0)});
        return out;
    }

    vw::repack::frmVantrel* form = nullptr;
};
