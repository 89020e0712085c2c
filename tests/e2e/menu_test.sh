# The start menu: its window and caption; "Beenden" and the close box each end the program with exit
# code 0 and open no demo window; ESC means nothing in the menu. (Without a display the program ends with
# exit code 1: launch_failures_test.sh.)
source "$(dirname "$0")/lib.sh"

e2e_launch
menu=$(e2e_wait_window "$E2E_MENU_CAPTION")
[ "$(e2e_size "$menu")" = 800x600 ] || e2e_fail "menu window is $(e2e_size "$menu"), not 800x600"
e2e_focus "$menu"
# The skin's 3D face is white: the inside of the "Starten" button shows it, whatever the picture behind.
e2e_wait_pixel "$menu" menu 206 226 "255 255 255"

e2e_key Escape
sleep 1
e2e_running || e2e_fail "ESC ended the menu"
[ -n "$(e2e_windows "$E2E_MENU_CAPTION")" ] || e2e_fail "ESC closed the menu window"

e2e_click "$menu" 330 235
e2e_expect_exit 0 10 "$E2E_DEMO_CAPTION"
e2e_note "Beenden ends the program with exit code 0"

e2e_launch
menu=$(e2e_wait_window "$E2E_MENU_CAPTION")
# Changed choices do not turn the close box into "Starten".
e2e_click "$menu" 460 235
e2e_close_box "$menu"
e2e_expect_exit 0 10 "$E2E_DEMO_CAPTION"
e2e_note "the close box ends the program with exit code 0"
