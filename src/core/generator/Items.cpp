/*
 * Keeps the edition tables as function-local statics, each built on its first call and returned by
 * const reference. Only the edition code links the three tables, so a new edition needs a row in
 * each.
 */
#include "Items.h"

const GenDropdownItems &Items::names() {
    // The first pair is a blank choice; neither map below has an entry for its key.
    static const GenDropdownItems items{{QString(), QString()},
                                        {QStringLiteral("OV.LIGHT"), QStringLiteral("Light")},
                                        {QStringLiteral("OV.DBF"), QStringLiteral("Peppol DBF")},
                                        {QStringLiteral("OV.MONO"), QStringLiteral("Mono Device")},
                                        {QStringLiteral("OV.MULTI"), QStringLiteral("Multi Devices")}};
    return items;
}

const QMap<QString, int> &Items::frequencies() {
    // The numbers match the keys of Maps::billFrequencies, where 3 is a year and 4 is three years.
    static const QMap<QString, int> items{{QStringLiteral("OV.LIGHT"), 4},
                                          {QStringLiteral("OV.DBF"), 4},
                                          {QStringLiteral("OV.MONO"), 3},
                                          {QStringLiteral("OV.MULTI"), 3}};
    return items;
}

const QMap<QString, double> &Items::prices() {
    static const QMap<QString, double> items{{QStringLiteral("OV.LIGHT"), 150.0},
                                             {QStringLiteral("OV.DBF"), 150.0},
                                             {QStringLiteral("OV.MONO"), 240.0},
                                             {QStringLiteral("OV.MULTI"), 300.0}};
    return items;
}
