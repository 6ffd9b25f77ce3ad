#include "screen_texts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QWidget>

namespace vwtest {

namespace {

// Texts with Latin letters that the design gives, each as it stands on its screen: the
// program's name in titles and tooltips, the captions of the entry items, the settings
// form's labels and buttons, the About box and the DOS import. Nothing else may read English.
const QStringList& allowedPhrases() {
    static const QStringList list = {
        // the main window and its menus
        QStringLiteral("rerudidovururi"), QStringLiteral("ดึงข้อมูลจาก Vantrel Dos"), QStringLiteral("About"),
        // the repack screens
        QStringLiteral("ลงข้อมูล Vantrel ยา"), QStringLiteral("ลงข้อมูล Vantrel อื่นๆ"),
        QStringLiteral("เพิ่มข้อมูล Vantrel ยาใหม่"), QStringLiteral("ยกเลิกการบันทึกข้อมูล Vantrel ยา"),
        QStringLiteral("ลบข้อมูล Vantrel ยา"), QStringLiteral("บันทึกข้อมูล Vantrel ยา"),
        QStringLiteral("พิมพ์สติกเกอร์ Vantrel ยา"),
        // the default captions of the entry items
        QStringLiteral("รหัสยา/Set"), QStringLiteral("ชื่อยา/Set"), QStringLiteral("Lot.No."), QStringLiteral("Lot No."),
        // the settings form
        QStringLiteral("การพิมพ์สติกเกอร์ Vantrel ให้พิมพ์ออกเครื่องพิมพ์ โดยตรง โดยไม่ต้องแสดงผลที่จอภาพ"),
        QStringLiteral("เครื่องพิมพ์ปกติของ Windows"), QStringLiteral("แสดงหน้าจอการสร้างช๊อตคัทบน Desktop"),
        QStringLiteral("Browse"), QStringLiteral("Preview"),
        // the About box, the DOS import
        QStringLiteral("มีปัญหาและรับแจ้ง Error ติดต่อ"), QStringLiteral("ดึงข้อมูลจาก Vantrel For Dos"),
        QStringLiteral("ค่าปกติอยู่ที่ c:\\vantrel\\dbf\\vantrel2.dbf"),
        // the unit list's navigator and the user list's column
        QStringLiteral("Data1"), QStringLiteral("level"),
        // abbreviations a Thai pharmacy writes in Latin letters itself
        QStringLiteral("PDF"), QStringLiteral("DOS"),
    };
    return list;
}

void addText(std::vector<ShownText>& out, const QString& where, const QString& text) {
    if (!text.trimmed().isEmpty()) out.push_back({where, text});
}

QString nameOf(const QObject* o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

void addActions(std::vector<ShownText>& out, const QString& where, const QList<QAction*>& actions) {
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible()) continue;
        addText(out, where + QStringLiteral(" item ") + nameOf(a), QString(a->text()).remove(u'&'));
        if (a->toolTip() != a->text() && a->toolTip() != QString(a->text()).remove(u'&'))
            addText(out, where + QStringLiteral(" tooltip ") + nameOf(a), a->toolTip());
        if (QMenu* m = a->menu()) addActions(out, where + u'/' + nameOf(m), m->actions());
    }
}

}  // namespace

std::vector<ShownText> shownTexts(QWidget* window) {
    std::vector<ShownText> out;
    addText(out, nameOf(window) + QStringLiteral(" title"), window->windowTitle());
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* w : all) {
        if (w != window && !w->isVisibleTo(window)) continue;
        const QString name = nameOf(w);
        if (w != window && w->isWindow()) addText(out, name + QStringLiteral(" title"), w->windowTitle());
        addText(out, name + QStringLiteral(" tooltip"), w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) addText(out, name, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) addText(out, name, QString(b->text()).remove(u'&'));
        if (auto* g = qobject_cast<QGroupBox*>(w)) addText(out, name, g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) addText(out, name + QStringLiteral(" placeholder"), e->placeholderText());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) addText(out, name + QStringLiteral(" tab"), t->tabText(i));
        if (auto* bar = qobject_cast<QToolBar*>(w)) addActions(out, name, bar->actions());
        if (auto* bar = qobject_cast<QMenuBar*>(w)) addActions(out, name, bar->actions());
        if (auto* v = qobject_cast<QTableView*>(w); v && v->model()) {
            for (int c = 0; c < v->model()->columnCount(); ++c)
                if (!v->isColumnHidden(c))
                    addText(out, name + QStringLiteral(" heading"), v->model()->headerData(c, Qt::Horizontal).toString());
        }
    }
    return out;
}

QStringList englishWords(const QString& text) {
    QString t = text;
    for (const QString& p : allowedPhrases()) t.replace(p, QStringLiteral(" "));
    // Column names of the unit table, which its grid shows as its headings.
    t.remove(QRegularExpression(QStringLiteral("\\bExp(Text|Num)\\d\\b"), QRegularExpression::CaseInsensitiveOption));
    QStringList words;
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    for (auto it = latin.globalMatch(t); it.hasNext();) words << it.next().captured();
    return words;
}

namespace {

// Whether a scroll area holds w and can bring every part of it into sight.
bool scrollable(QWidget* form, QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && p != form->parentWidget(); p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) return area->widgetResizable() || area->widget();
    return false;
}

// The part of a widget that its ancestors up to the form let show.
QRect visiblePart(QWidget* form, QWidget* w) {
    QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        r &= QRect(p->mapTo(form, QPoint(0, 0)), p->size());
    return r & form->rect();
}

}  // namespace

QStringList cutControls(QWidget* form) {
    QStringList out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form) || w->isWindow()) continue;
        // The inner parts of composite controls (scroll bars, viewports, headers) are theirs.
        if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (w->width() <= 1 || w->height() <= 1) continue;
        const QRect whole(w->mapTo(form, QPoint(0, 0)), w->size());
        if (visiblePart(form, w) == whole || scrollable(form, w)) continue;
        out << QStringLiteral("%1 (%2, %3, %4 x %5) in %6 x %7")
                   .arg(nameOf(w)).arg(whole.x()).arg(whole.y()).arg(whole.width()).arg(whole.height())
                   .arg(form->width()).arg(form->height());
    }
    return out;
}

QStringList cutCaptions(QWidget* window) {
    QStringList out;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->text().trimmed().isEmpty() || l->textFormat() == Qt::RichText) continue;
        if (!l->pixmap().isNull()) continue;
        const QRect room = l->contentsRect();
        const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
        const QFontMetrics fm = l->fontMetrics();
        QRect need = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, l->text());
        // One line: the ink of its letters, marks above and below included, not the font's
        // whole line height.
        if (!l->wordWrap() || need.height() <= fm.height()) need.setHeight(fm.tightBoundingRect(l->text()).height());
        if (need.width() > room.width() || need.height() > room.height())
            out << QStringLiteral("%1: '%2' needs %3 x %4 in %5 x %6")
                       .arg(nameOf(l), l->text())
                       .arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QString text = QString(b->text()).remove(u'&');
        if (!b->isVisibleTo(window) || text.trimmed().isEmpty() || b->width() <= 1) continue;
        const QFontMetrics fm = b->fontMetrics();
        int need = fm.horizontalAdvance(text) + 6;
        if (!b->icon().isNull()) need += b->iconSize().width() + 4;
        // An option button or check box: its mark and the gap before the text.
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) need = b->sizeHint().width();
        const int inkHeight = fm.tightBoundingRect(text).height();
        if (need > b->width() || inkHeight > b->height())
            out << QStringLiteral("%1: '%2' needs %3 x %4 in %5 x %6")
                       .arg(nameOf(b), text)
                       .arg(need).arg(inkHeight).arg(b->width()).arg(b->height());
    }
    return out;
}

QStringList cutGridTexts(QWidget* window) {
    QStringList out;
    for (QTableView* v : window->findChildren<QTableView*>()) {
        if (!v->isVisibleTo(window) || !v->model()) continue;
        QAbstractItemModel* m = v->model();
        const QFontMetrics cell(v->font());
        const QFontMetrics head(v->horizontalHeader()->font());
        for (int c = 0; c < m->columnCount(); ++c) {
            if (v->isColumnHidden(c)) continue;
            const int width = v->columnWidth(c);
            const QString heading = m->headerData(c, Qt::Horizontal).toString();
            // A heading has its sort and frame room besides its text.
            if (head.horizontalAdvance(heading) + 8 > width)
                out << QStringLiteral("%1: column '%2' w=%3 needs %4 for its heading")
                           .arg(nameOf(v), heading).arg(width).arg(head.horizontalAdvance(heading) + 8);
            for (int r = 0; r < std::min(m->rowCount(), 200); ++r) {
                const QString text = m->index(r, c).data(Qt::DisplayRole).toString();
                const int need = cell.horizontalAdvance(text) + 6;
                if (need > width) {
                    out << QStringLiteral("%1: column '%2' w=%3 needs %4 for '%5'")
                               .arg(nameOf(v), heading).arg(width).arg(need).arg(text);
                    break;
                }
            }
        }
    }
    return out;
}

}  // namespace vwtest
