#pragma once

#include "cups_test_server.h"
#include "pdf_reader.h"
#include "platform/printing/printer_object.h"
#include "platform/printing/printers.h"

#include <gtest/gtest.h>

namespace vwtest {

// A test suite over one private CUPS server, started once for the suite. Each test is
// skipped, with the reason, where no server can run or the PDF tools are missing; the
// suite's own set-up (Base) runs after those checks.
template <class Base = ::testing::Test>
class CupsSuite : public Base {
protected:
    static void SetUpTestSuite() {
        server = new CupsTestServer;
        server->start();
    }
    static void TearDownTestSuite() {
        vw::printing::setPrinter(nullptr);
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (server->state() == CupsTestServer::State::Unavailable)
            GTEST_SKIP() << "No CUPS server for this test: " << server->reason().toStdString();
        ASSERT_EQ(server->state(), CupsTestServer::State::Running) << server->reason().toStdString();
        if (const QString missing = missingPdfTools(); !missing.isEmpty())
            GTEST_SKIP() << "Cannot read PDFs: " << missing.toStdString();
        Base::SetUp();
        vw::printing::installFontSubstitutions();
    }
    inline static CupsTestServer* server = nullptr;
};

}  // namespace vwtest
