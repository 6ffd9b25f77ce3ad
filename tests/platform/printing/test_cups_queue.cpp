// Queue names checked before anything is sent to a print server.
#include "platform/printing/cups_queue.h"

#include <gtest/gtest.h>

// The scheduler's rules, counted in bytes of UTF-8; that nothing is sent is tested against a
// server with the settings' printer tests.
TEST(CupsQueueName, RefusedAsTheSchedulerWould) {
    const QString thai42 = QString(QChar(0x0E01)).repeated(42);  // 126 bytes of UTF-8
    const std::pair<QString, bool> cases[] = {
        {"VW_Sticker", true},
        {"a@b", true},
        {QString(127, u'A'), true},
        {thai42, true},
        {"", false},
        {"   ", false},
        {"Label 2", false},
        {"a/b", false},
        {"a#b", false},
        {"a\\b", false},
        {"a?b", false},
        {"a'b", false},
        {"a\"b", false},
        {"a\tb", false},
        {QString("a") + QChar(0x7F), false},
        {QString(128, u'A'), false},
        {thai42 + QChar(0x0E01), false},  // 43 characters, 129 bytes
    };
    for (const auto& [name, accepted] : cases)
        EXPECT_EQ(vw::printing::cupsQueueNameAccepted(name), accepted) << name.toStdString();
}
