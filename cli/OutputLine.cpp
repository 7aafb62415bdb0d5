#include "cli/OutputLine.h"

void WriteLine(std::ostream& stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    stream.write(bytes.constData(), bytes.size());
    stream.put('\n');
}
