#pragma once

#include "platform/core/message_sink.h"
#include "platform/db/database.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

// A fresh database file per test.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.file(QStringLiteral("test.mdb"));
        db = vw::db::createDatabase(path);
    }
    void TearDown() override {
        if (db.isOpen()) db.close();
    }

    // A table with every Jet type the application uses.
    void makeSample() {
        using namespace vw::db;
        TableDef td = db.createTableDef(QStringLiteral("Sample"));
        td.appendField(FieldDef::counter(QStringLiteral("id")));
        td.appendField(FieldDef::text(QStringLiteral("code"), 10));
        td.appendField(FieldDef::of(QStringLiteral("small"), DataType::Integer));
        td.appendField(FieldDef::of(QStringLiteral("big"), DataType::Long));
        td.appendField(FieldDef::of(QStringLiteral("qty"), DataType::Double));
        td.appendField(FieldDef::of(QStringLiteral("flag"), DataType::Boolean));
        td.appendField(FieldDef::of(QStringLiteral("note"), DataType::Memo));
        db.appendTableDef(td);
    }

    void addSample(const QString& code, int small) {
        auto rs = db.openRecordset(QStringLiteral("Sample"));
        rs.addNew();
        rs.setValue(QStringLiteral("code"), code);
        rs.setValue(QStringLiteral("small"), small);
        rs.update();
    }

    vwtest::TempFolder folder;
    QString path;
    vw::db::Database db;
};
