#include "parameterfile.h"

#include "filesave.h"

#include <QFileInfo>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

#include <algorithm>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace {

// A limit of the tool (docs/limits.md): parameter files are a few hundred
// bytes, so a file over 1 MiB is no parameter file; it is refused without
// being read into memory.
constexpr qint64 kLargestReadableFile = 1 << 20;

struct FileValue
{
    std::string_view element;
    int value;
};

struct FileField
{
    std::string_view element;
    int minimum;
    int maximum;
    std::function<void(int)> store;
};

QByteArray latin1(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray fileBytes(std::string_view root, std::span<const FileValue> values)
{
    const QByteArray lineEnd = "\r\n";
    QByteArray bytes = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>" + lineEnd;
    bytes += "<" + latin1(root) + ">" + lineEnd;
    for (const FileValue &value : values)
        bytes += "<" + latin1(value.element) + ">" + QByteArray::number(value.value) + "</" + latin1(value.element)
                 + ">" + lineEnd;
    bytes += "</" + latin1(root) + ">";
    return bytes;
}

// Spaces, tabs and line ends; not the other Unicode spaces (no-break space,
// U+3000, U+0085), which QStringView::trimmed() would also take.
bool isFileWhitespace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QStringView withoutFileWhitespace(QStringView text)
{
    while (!text.isEmpty() && isFileWhitespace(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isFileWhitespace(text.back()))
        text.chop(1);
    return text;
}

// A decimal integer with optional white space around it and one optional sign.
std::optional<int> parseInteger(QStringView text, int minimum, int maximum)
{
    text = withoutFileWhitespace(text);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Saturates well above every range, so that a long run of digits cannot overflow.
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = std::min(value * 10 + (c.unicode() - u'0'), 1'000'000);
    }
    if (negative)
        value = -value;
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// Moves to the next element start or end, skipping white space, comments and
// processing instructions; false at anything else.
bool nextTag(QXmlStreamReader &xml)
{
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                return false;
            break;
        default:
            return false;
        }
    }
    return false;
}

// The name as written, prefix included: a prefixed element is another name.
bool isElement(const QXmlStreamReader &xml, std::string_view name)
{
    return xml.qualifiedName() == QLatin1StringView(name.data(), qsizetype(name.size()));
}

QString quoted(std::string_view name)
{
    return u'"' + QString::fromLatin1(name.data(), qsizetype(name.size())) + u'"';
}

// Why the reader stopped where `expected` belongs: what it found there.
QString misplacedText(const QXmlStreamReader &xml, const QString &expected)
{
    const QString where = QStringLiteral("Where %1 belongs, line %2").arg(expected).arg(xml.lineNumber());
    if (xml.hasError())
        return where + QStringLiteral(" is no well-formed XML: ") + xml.errorString();
    QString found = QStringLiteral("other markup");
    if (xml.isStartElement())
        found = QStringLiteral("\"%1\"").arg(xml.qualifiedName());
    else if (xml.isEndElement())
        found = QStringLiteral("the end tag of \"%1\"").arg(xml.qualifiedName());
    else if (xml.isCharacters())
        found = QStringLiteral("text");
    return where + QStringLiteral(" holds ") + found + u'.';
}

// Reads the root and its fields in order. On a failure `fault` says, in a
// sentence, where the reader stopped and why, naming the element.
void readFields(QXmlStreamReader &xml, std::string_view root, std::span<const FileField> fields, Errortype &fault)
{
    if (!nextTag(xml) || !xml.isStartElement() || !isElement(xml, root)) {
        fault.fail(misplacedText(xml, u"the root element "_s + quoted(root)));
        return;
    }
    for (const FileField &field : fields) {
        if (!nextTag(xml) || !xml.isStartElement() || !isElement(xml, field.element)) {
            fault.fail(misplacedText(xml, quoted(field.element)));
            return;
        }
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError()) {
            fault.fail(QStringLiteral("%1 in line %2 holds more than text: %3")
                           .arg(quoted(field.element))
                           .arg(xml.lineNumber())
                           .arg(xml.errorString()));
            return;
        }
        const auto value = parseInteger(text, field.minimum, field.maximum);
        if (!value) {
            fault.fail(QStringLiteral("%1 in line %2 holds no whole number from %3 to %4.")
                           .arg(quoted(field.element))
                           .arg(xml.lineNumber())
                           .arg(field.minimum)
                           .arg(field.maximum));
            return;
        }
        field.store(*value);
    }
    if (!nextTag(xml) || !xml.isEndElement() || !isElement(xml, root))
        fault.fail(misplacedText(xml, QStringLiteral("the end tag of %1").arg(quoted(root))));
}

void writeParameterFile(const QString &filename, std::string_view root, std::span<const FileValue> values,
                        Errortype &error)
{
    if (error.status)
        return;
    // Replacing a directory or a device node with a file would be no save.
    const QFileInfo info(filename);
    if (filename.isEmpty() || (info.exists() && !info.isFile())) {
        error.fail(FileMessages::writeFailed);
        return;
    }
    if (!saveFileContents(filename, fileBytes(root, values)))
        error.fail(FileMessages::writeFailed);
}

// The file's bytes. Only a regular file is read (a FIFO would block the open,
// a device node could deliver bytes for ever), and only what its size
// promised, should it have grown since. On a failure `fault` says why.
std::optional<QByteArray> fileContents(const QString &filename, Errortype &fault)
{
    const QFileInfo info(filename);
    QFile file(filename);
    if (!info.exists())
        fault.fail(QStringLiteral("There is no such file."));
    else if (!info.isFile())
        fault.fail(QStringLiteral("It is no regular file."));
    else if (info.size() > kLargestReadableFile)
        fault.fail(QStringLiteral("It is larger than %1 bytes.").arg(kLargestReadableFile));
    else if (!file.open(QIODevice::ReadOnly))
        fault.fail(QStringLiteral("It cannot be opened: %1.").arg(file.errorString()));
    else
        return file.read(info.size());
    return std::nullopt;
}

void readParameterFile(const QString &filename, std::string_view root, std::span<const FileField> fields,
                       Errortype &error, FileReadMessage message)
{
    if (error.status)
        return;
    Errortype fault;
    if (const auto contents = fileContents(filename, fault)) {
        QXmlStreamReader xml(*contents);
        readFields(xml, root, fields, fault);
    }
    if (fault.status)
        error.fail(message == FileReadMessage::NamingTheFault ? FileMessages::readFailed + u' ' + fault.message
                                                              : FileMessages::readFailed);
}

} // namespace

template <typename Record>
void saveParameterFile(const QString &filename, const Record &record, Errortype &error)
{
    const PackKindInfo &kind = packKind(kRecordKind<Record>);
    std::vector<FileValue> values;
    for (const Setting setting : kind.fileSettings)
        withSettingField(record, setting,
                         [&](const auto &field) { values.push_back({settingInfo(setting).fileElement, int(field)}); });
    writeParameterFile(filename, kind.fileRoot, values, error);
}

template <typename Record>
void loadParameterFile(const QString &filename, Record &record, Errortype &error, FileReadMessage message)
{
    const PackKindInfo &kind = packKind(kRecordKind<Record>);
    std::vector<FileField> fields;
    for (const Setting setting : kind.fileSettings)
        withSettingField(record, setting, [&](auto &field) {
            using Field = std::remove_reference_t<decltype(field)>;
            fields.push_back({settingInfo(setting).fileElement, std::numeric_limits<Field>::min(),
                              std::numeric_limits<Field>::max(), [&field](int value) { field = Field(value); }});
        });
    readParameterFile(filename, kind.fileRoot, fields, error, message);
}

template void saveParameterFile(const QString &, const Body_cfg_params &, Errortype &);
template void saveParameterFile(const QString &, const Aircraft_cfg_params &, Errortype &);
template void loadParameterFile(const QString &, Body_cfg_params &, Errortype &, FileReadMessage);
template void loadParameterFile(const QString &, Aircraft_cfg_params &, Errortype &, FileReadMessage);

std::optional<PackKind> parameterFileKind(const QString &filename)
{
    Errortype fault;
    const auto contents = fileContents(filename, fault);
    if (!contents)
        return std::nullopt;
    QXmlStreamReader xml(*contents);
    if (!nextTag(xml) || !xml.isStartElement())
        return std::nullopt;
    for (const PackKindInfo &kind : packKinds())
        if (isElement(xml, kind.fileRoot))
            return kind.kind;
    return std::nullopt;
}
