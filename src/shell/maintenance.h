#pragma once

#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace vw::shell {

// Adds the five default units when generaltable has no row at all, in one transaction: all
// five or none. Leaves failures to its caller.
void AddDefaultUnits(const vw::db::Database& db);

// The settings row a database starts with: the login switched off, the first-run question
// not yet asked (or asked, for the start-up form that asks it now), print method 1 with the
// default sticker code. Added only when constant1 has no row.
void AddDefaultConstant1Row(const vw::db::Database& db, bool questionAsked = false);

// Copies the 221 columns of a sticker layout row, each as a step of its own; the destination
// stands on a new row, the source on the row to copy.
void CopyLayoutRecord(vw::db::Recordset& destination, vw::db::Recordset& source);

// The start-up maintenance that the intro form's timer runs, on the shared database:
// opens data.mdb when the local rpttable is missing or empty, hides the intro (`afterFactoryOpened`), runs the schema checks in their
// order with the default units and the default settings row, copies the factory layouts
// into an empty rpttable (in one transaction), and shows the main window (`showMain`).
void RunStartupMaintenance(const QString& factoryPath, const std::function<void()>& afterFactoryOpened,
                           const std::function<void()>& showMain);

}  // namespace vw::shell
