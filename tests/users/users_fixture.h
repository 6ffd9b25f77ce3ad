#pragma once

#include "schema_and_helpers/passwords.h"
#include "shell/shell_fixture.h"
#include "users/user_rules.h"

// The delivered database (the reserved "tavlen" without a password, the login off) with
// the shared connection open, and a few users of every level and password form.
class UsersTest : public ShellTest {
public:
    static QString legacy(const QString& plain) {
        QString out;
        Vantrel_Module::ScramblePassword(plain, out);
        return out;
    }

protected:
    void SetUp() override {
        ShellTest::SetUp();
        db = vw::db::Database::open(dbPath());
        Vantrel_Module::SharedDatabase = db;
    }
    void TearDown() override {
        ShellTest::TearDown();
        db.close();
    }
    qint64 addUser(const QString& name, const QVariant& password, const QVariant& level) {
        db.execute(QStringLiteral("insert into \"user\" (username, password, level) values (?, ?, ?)"),
                   {name, password, level});
        return db.scalar(QStringLiteral("select max(rowid) from \"user\"")).toLongLong();
    }
    void setLogin(bool on) { db.execute(QStringLiteral("update constant1 set expnum4 = ?"), {on ? 0 : 1}); }
    qint64 idOf(const QString& name) {
        return db.scalar(QStringLiteral("select rowid from \"user\" where username = ?"), {name}).toLongLong();
    }
    QVariant storedPassword(const QString& name) {
        return db.scalar(QStringLiteral("select password from \"user\" where username = ?"), {name});
    }
    qint64 userCount() { return db.scalar(QStringLiteral("select count(*) from \"user\"")).toLongLong(); }
    // The user's stored password is the hash of plain: neither the clear nor the scrambled text.
    void expectHashOf(const QString& name, const QString& plain) {
        const QString stored = storedPassword(name).toString();
        EXPECT_TRUE(Vantrel_Module::IsHashedPassword(stored)) << name.toStdString();
        EXPECT_NE(stored, plain) << name.toStdString();
        EXPECT_NE(stored, legacy(plain)) << name.toStdString();
        EXPECT_TRUE(Vantrel_Module::PasswordMatches(plain, stored)) << name.toStdString();
    }

    vw::db::Database db;
};
