/*
 * Fills both placeholders in one pass, so "%1" among the characters stays literal.
 */
#include "common/unencodable_message.h"

QString UnencodableMessage(const QString& fileKind, const QString& characters) {
    return QStringLiteral(
               "次の文字は%1に保存できません：\n%2\n\n"
               "別の文字に書き換えてから登録してください。")
        .arg(fileKind, characters);
}
