#pragma once

#include "shell/shell_fixture.h"
#include "schema_and_helpers/code_page_874.h"

#include <QDate>
#include <QFile>
#include <QtEndian>
#include <vector>

// A small FoxPro 2.x table written byte by byte, as the DOS edition's files are laid out.
struct DbfFixture {
    struct Field {
        const char* name;
        char type;
        int length;
        int decimals = 0;
    };
    std::vector<Field> fields;
    std::vector<std::pair<bool, std::vector<QByteArray>>> records;  // deleted?, raw cell texts
    // FoxPro's closing 0x1A, which other writers leave out.
    bool endMark = true;
    // Bytes after the field list: Visual FoxPro keeps 263 there.
    int headerPadding = 0;

    void add(std::vector<QByteArray> cells, bool deleted = false) { records.push_back({deleted, std::move(cells)}); }

    QByteArray bytes(char version = char(0xF5)) const {
        int recordLength = 1;
        for (const Field& f : fields) recordLength += f.length;
        const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1 + headerPadding;
        QByteArray out(32, '\0');
        out[0] = version;
        out[1] = 99;  // last update: 1999-12-31
        out[2] = 12;
        out[3] = 31;
        qToLittleEndian<quint32>(static_cast<quint32>(records.size()), out.data() + 4);
        qToLittleEndian<quint16>(static_cast<quint16>(headerLength), out.data() + 8);
        qToLittleEndian<quint16>(static_cast<quint16>(recordLength), out.data() + 10);
        out[29] = char(0x7C);  // code page mark: Thai
        int offset = 1;
        for (const Field& f : fields) {
            QByteArray d(32, '\0');
            const QByteArray name(f.name);
            for (int i = 0; i < name.size() && i < 10; ++i) d[i] = name[i];
            d[11] = f.type;
            qToLittleEndian<quint32>(static_cast<quint32>(offset), d.data() + 12);
            d[16] = static_cast<char>(f.length);
            d[17] = static_cast<char>(f.decimals);
            out += d;
            offset += f.length;
        }
        out += '\r';
        out += QByteArray(headerPadding, '\0');
        out.reserve(out.size() + static_cast<qsizetype>(records.size()) * recordLength + 1);
        for (const auto& [deleted, cells] : records) {
            QByteArray rec(1, deleted ? '*' : ' ');
            for (size_t i = 0; i < fields.size(); ++i) {
                QByteArray cell = i < cells.size() ? cells[i] : QByteArray();
                const Field& f = fields[i];
                cell = cell.left(f.length);
                // Numbers stand right-aligned, everything else left-aligned, blank-filled.
                if (f.type == 'N' || f.type == 'F') cell = QByteArray(f.length - cell.size(), ' ') + cell;
                else cell += QByteArray(f.length - cell.size(), ' ');
                rec += cell;
            }
            out += rec;
        }
        if (endMark) out += char(0x1A);
        return out;
    }
    void write(const QString& path, char version = char(0xF5)) const {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes(version));
    }
};

// The DOS drug table: code, name, count per large unit, unit, default quantity.
inline DbfFixture dosDrugTable() {
    DbfFixture t;
    t.fields = {{"DCODE", 'C', 10}, {"DNAME", 'C', 30}, {"BOTT", 'N', 5}, {"PACK", 'C', 10}, {"DEFA", 'N', 6, 2}};
    return t;
}

inline QByteArray thai(const QString& s) { return vw::cp874::encode(s); }

// An application folder laid in from the delivered files, nothing opened yet.
class MigrationTest : public ShellTest {
protected:
    vw::db::Database openLive() const { return vw::db::Database::open(dbPath()); }
    qint64 count(const vw::db::Database& d, const QString& table) const {
        return d.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(vw::db::quoteIdentifier(table))).toLongLong();
    }
    qint64 liveCount(const QString& table) const {
        auto d = openLive();
        const qint64 n = count(d, table);
        d.close();
        return n;
    }
};
