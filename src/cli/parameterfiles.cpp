/*
 * Loads and saves parameter files through the record type of a pack kind, which withRecordOf
 * picks. Loading picks that kind first and then converts the record into the kind and its
 * settings. Saving applies the settings to the record and writes it. Failures are kept in the
 * CliFailure's record.
 */
#include "parameterfiles.h"

#include "packparameters/packparameters.h"
#include "packparameters/parameterfile.h"

std::optional<KindSettings> loadParameterFile(const QString &path, std::optional<PackKind> kind, CliFailure &failure)
{
    if (failure.failed())
        return std::nullopt;
    // A file whose root is no kind's is read as the first kind's, whose reader
    // then says what stands there.
    const PackKind fileKind = kind.value_or(parameterFileKind(path).value_or(packKinds().front().kind));
    return withRecordOf(fileKind, [&](auto record) -> std::optional<KindSettings> {
        loadParameterFile(path, record, failure.record, FileReadMessage::NamingTheFault);
        if (failure.failed()) {
            // The path goes before the message, so the failure names the file.
            failure.locate(path);
            return std::nullopt;
        }
        return KindSettings{fileKind, fileSettings(record)};
    });
}

void saveParameterFile(const QString &path, PackKind kind, const PackSettings &settings, CliFailure &failure)
{
    withRecordOf(kind, [&](auto record) {
        // The settings are applied onto the record before it is saved. The save's failure lands in
        // failure.record.
        settings.applyTo(record);
        PackParameters<decltype(record)>().save_to_file(path, record, failure.record);
    });
}
