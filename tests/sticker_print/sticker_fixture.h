#pragma once

#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "platform/forms/preview_box.h"
#include "sticker_print/renderer.h"
#include "support/temp_folder.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace vwtest::sticker {

// One sticker item as a test writes it into a layout row.
struct Item {
    int n;  // 1..20
    QString source;
    int kind = 1, format = 1;
    int left = 0, top = 0, width = 30, height = 5;
    int fontSize = 10;
    QString style = QStringLiteral("0000");
    QVariant use = 1;
    QString font = QStringLiteral("MS Sans Serif");
};

// A repack record as the screen saves it.
struct Record {
    QString dcode = QStringLiteral("PARA500");
    QString dname = QStringLiteral("พาราเซตามอล 500 มก.");
    double dunit1 = 1, dunit2 = 1000, dvantrel = 10, dvantrelok = 15;
    QString dlotno = QStringLiteral("L6701A");
    QString dproduce = QStringLiteral("25670101"), dpack = QStringLiteral("25670115"), dexp = QStringLiteral("25690101");
    QString dusername = QStringLiteral("somchai"), unit = QStringLiteral("เม็ด"), shelfLife = QStringLiteral("180");
    QString time = QStringLiteral("093000");
};

// An application folder with the database every table of the print road is in, the
// factory layouts, settings rows, a drug and the shared connection open; a recording sink.
class StickerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dbPath() const { return folder.file(QStringLiteral("vantrelw.mdb")); }
    vw::db::Database db() const;
    void sql(const QString& statement, const QVariantList& params = {}) const;
    QVariant scalar(const QString& statement, const QVariantList& params = {}) const;

    // A layout row for the code: the given items in use, the others not.
    void addLayout(const QString& code, const std::vector<Item>& items) const;
    // A sheet row: F00 and F01..F10.
    void addSheet(const QString& code, QVariant type, std::vector<QVariant> f01to10 = {}) const;
    void setSetting(const QString& column, const QVariant& value) const;  // on constant1
    qint32 addRecord(const Record& r) const;
    void addDrug(const QString& code, const QString& ownCode, const QString& desc, const QString& advice) const;
    // A batch row as the print command writes it (one per call).
    void addBatchRow(const Record& r, const QString& table = QStringLiteral("printpack")) const;

    // The state of a repack screen (or another host) over a preview box in a window.
    std::unique_ptr<vw::sticker_print::RendererState> makeState(vw::sticker_print::Host host,
                                                                const QString& code);
    vw::forms::PreviewBox* preview() const { return preview_; }

    vwtest::TempFolder folder;
    vw::RecordingSink sink;
    std::unique_ptr<vw::ScopedMessageSink> scope;
    std::unique_ptr<QWidget> host;

private:
    vw::forms::PreviewBox* preview_ = nullptr;
};

}  // namespace vwtest::sticker
