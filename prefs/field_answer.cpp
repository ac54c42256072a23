/*
 * Repeats the edit until it ends with an exit key, then decodes that key. The text typed so far is
 * carried into the next round, so nothing is lost.
 */
#include "prefs/field_answer.h"

#include "ui/platform/keyboard.h"
#include "ui/widgets/exit_key.h"

namespace prefs {

FieldAnswer edit_field(const widgets::TextField& field) {
    widgets::TextField edited = field;
    for (;;) {
        std::string exit_key;
        edited.text = widgets::edit_text_field(edited, exit_key);
        if (!exit_key.empty()) {
            FieldAnswer answer{.text = edited.text};
            answer.key = widgets::decode_exit_key(exit_key, answer.row, answer.column);
            return answer;
        }
        platform::clear_alt_flag();
    }
}

}  // namespace prefs
