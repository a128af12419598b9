// The unit listing that the window's search and nerio-cli list show, over the
// simulated units that NERIO_SIMULATED_UNITS lists, as nerio-config-demo and
// nerio-cli --simulate make them: units whose descriptions read alike are
// told apart, by serial number where each has its own, else by device number.

#include "devicelink/unitlisting.h"
#include "simulation/simulatedunitlist.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each row sets NERIO_SIMULATED_UNITS or leaves it unset, builds the simulated bridge from it and
// installs it, then checks listUnits() against the row's descriptions and serial numbers, and that
// each unit's device number equals its place in the listing.
class TestUnitListing : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row. Clearing the variable and the installed backend keeps one row's units
    // from reaching the next, and the unset row needs the variable to be absent.
    void cleanup()
    {
        qunsetenv(kSimulatedUnitsVariable);
        installBridgeBackend(nullptr);
    }

    void unitsFromTheVariable_data()
    {
        // `value` is that of NERIO_SIMULATED_UNITS; a null text leaves it unset.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<QString>("problem");

        QTest::newRow("unset: the demo's units") << QString() << QStringList{u"Demo Bodypack"_s, u"Demo Aircraft Pack"_s}
                                                 << QStringList{u"0042"_s, u"0043"_s} << QString();
        QTest::newRow("empty: none") << u""_s << QStringList() << QStringList() << QString();
        // The two bodypacks read alike, so each is marked by its serial number, while the single
        // aircraft pack keeps its plain description. The version and unplug fault do not show in
        // the listing. Serial numbers here follow the position: 0042, 0043, 0044.
        QTest::newRow("one kind twice, with faults")
            << u"bodypack,aircraft:version=2.0.1,bodypack:unplug-at=10"_s
            << QStringList{u"Demo Bodypack (serial 0042)"_s, u"Demo Aircraft Pack"_s, u"Demo Bodypack (serial 0044)"_s}
            << QStringList{u"0042"_s, u"0043"_s, u"0044"_s} << QString();
        // With serial= left empty, the two aircraft packs have no serial number, so each is marked
        // by its device number. The lone bodypack needs no mark.
        QTest::newRow("without serial numbers")
            << u"aircraft:serial=,aircraft:serial=,bodypack:serial="_s
            << QStringList{u"Demo Aircraft Pack (device 0)"_s, u"Demo Aircraft Pack (device 1)"_s, u"Demo Bodypack"_s}
            << QStringList{QString(), QString(), QString()} << QString();
        // Each unit that reads alike is marked on its own terms: the first has no serial number
        // and shows device 0, while the second shows its serial number 0043.
        QTest::newRow("one without a serial number")
            << u"bodypack:serial=,bodypack"_s
            << QStringList{u"Demo Bodypack (device 0)"_s, u"Demo Bodypack (serial 0043)"_s}
            << QStringList{QString(), u"0043"_s} << QString();
        // A serial number that two units share tells neither apart.
        QTest::newRow("a serial number twice")
            << u"bodypack:serial=7,bodypack:serial=7,bodypack"_s
            << QStringList{u"Demo Bodypack (device 0)"_s, u"Demo Bodypack (device 1)"_s,
                           u"Demo Bodypack (serial 0044)"_s}
            << QStringList{u"7"_s, u"7"_s, u"0044"_s} << QString();

        // One refused item refuses the whole list, so no units are listed and the message quotes
        // the item. The out-of-range version is reported with the same unknown-fault wording as
        // any other item that is not understood.
        QTest::newRow("no kind") << u"bodypack,toaster"_s << QStringList() << QStringList()
                                 << u"NERIO_SIMULATED_UNITS: no unit kind in 'toaster'; use bodypack or aircraft."_s;
        QTest::newRow("bad fault") << u"bodypack:silent-from=soon"_s << QStringList() << QStringList()
                                   << u"NERIO_SIMULATED_UNITS: unknown fault 'silent-from=soon' in "
                                      u"'bodypack:silent-from=soon'."_s;
        QTest::newRow("bad version") << u"bodypack:version=1.0.256"_s << QStringList() << QStringList()
                                     << u"NERIO_SIMULATED_UNITS: unknown fault 'version=1.0.256' in "
                                        u"'bodypack:version=1.0.256'."_s;
    }

    void unitsFromTheVariable()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, serials);
        QFETCH(QString, problem);
        if (!value.isNull())
            qputenv(kSimulatedUnitsVariable, value.toUtf8());

        Errortype error;
        const auto bridge = simulatedUnits(simulatedUnitListFromEnvironment(), error);
        QCOMPARE(error.message, problem);
        // A bridge comes back exactly when no message is set. On the refused rows the null bridge
        // is installed, and the listing is then expected to be empty.
        QCOMPARE(bool(bridge), problem.isEmpty());
        installBridgeBackend(bridge);
        QStringList listed;
        QStringList listedSerials;
        for (const ListedUnit &unit : listUnits()) {
            // Device numbers run 0, 1, 2 in listing order, which the device-number marks in the
            // rows rely on.
            QCOMPARE(unit.device, listed.size());
            listed.append(unit.description);
            listedSerials.append(unit.serial);
        }
        QCOMPARE(listed, entries);
        QCOMPARE(listedSerials, serials);
    }
};

QTEST_GUILESS_MAIN(TestUnitListing)
#include "tst_unitlisting.moc"
