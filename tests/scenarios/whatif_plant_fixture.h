#pragma once
// The plant database of the what-if queries (whatif_plant_db.h) in a fresh
// folder per test, over an empty register, with the clock of the queries
// fixed per test.

#include "core/util/date_text.h"
#include "exchange/source_connections.h"
#include "scenarios/whatif/whatif_times.h"
#include "scenarios/whatif_plant_db.h"
#include "sources/register_fixture.h"
#include "sources/source_kinds.h"

namespace voran::test {

class WhatIfPlant : public Register {
protected:
    void SetUp() override
    {
        Register::SetUp();
        plantFolder_ = freshFolder(QStringLiteral("whatif_plant"));
    }
    void TearDown() override
    {
        CloseSourceConnections();
        SetWhatIfClock({});
        Register::TearDown();
    }
    static double at(int day, int hour, int minute = 0)
    {
        return DateSerial(2024, 5, day) + TimeSerial(hour, minute, 0);
    }
    static void setClock(double t)
    {
        SetWhatIfClock([t] { return t; });
    }
    void openPlant(const QList<PlantValue>& values)
    {
        QString why;
        ASSERT_TRUE(OpenWhatIfPlant(plantFolder_ + QStringLiteral("plant%1.db").arg(++plants_), values, why))
            << why.toStdString();
    }

private:
    QString plantFolder_;
    int plants_ = 0;
};

}  // namespace voran::test
