#pragma once
// Esc typed during a long piece of work, looked for without waiting.
namespace platform {

// A wait that ends at once (the screen is shown and the keys typed meanwhile
// reach the keyboard buffer), then the next key read without waiting: true
// when it is Esc. Any other key is taken and dropped.
bool esc_pressed();

}  // namespace platform
