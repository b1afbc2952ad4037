"""The operator's dialogs: standby slots picked and deleted, the advanced settings, start at logon."""

import xclient
from harness import MAIN_TITLE, SETTINGS_TITLE, wait_until
from steps import AUTORUN, START, WAIT_TIME, close_box, end_program, open_settings, standby_browse, \
    standby_delete, standby_edit


def test_browse_puts_the_clip_in_its_slot_and_the_ring_plays_it_after_start(kiosk):
    kiosk.write_config(wait=("red",), play=("blue",), StartPlay=0)
    kiosk.clip_path("lime")  # lime.mpg lies in the standby folder the dialog opens in
    kiosk.start()
    main = kiosk.find_main()
    kiosk.click_control(main, MAIN_TITLE, standby_browse(2))
    chooser = kiosk.find_new_window({main})
    kiosk.shot(chooser, "open-file-dialog")
    if kiosk.target == "linux":
        kiosk.keys(chooser, "ctrl+l")
    # Enter is the sensor's hot key system-wide on both targets; the button's access key opens.
    kiosk.type_text(chooser, "lime.mpg")
    kiosk.keys(chooser, "alt+o")
    kiosk.wait_gone(chooser)
    wait_until(lambda: kiosk.control_has_text(main, MAIN_TITLE, standby_edit(2)), 5, "the file name in slot 2")
    kiosk.shot(main, "slot-two-picked")
    kiosk.click_control(main, MAIN_TITLE, START)
    pb = kiosk.find_playback()
    kiosk.wait_colour_sequence(pb, ["red", "lime", "red"], timeout=30)
    kiosk.keys(pb, "Escape")
    end_program(kiosk, kiosk.find_main())
    written = kiosk.config_value("two", "WaitList") or ""
    assert written.endswith("lime.mpg"), "slot 2 written as %r" % written


def test_delete_takes_the_slot_out_of_the_ring_and_the_settings(kiosk):
    kiosk.write_config(wait=("red", "lime", "yellow"), play=("blue",), StartPlay=0)
    kiosk.start()
    main = kiosk.find_main()
    wait_until(lambda: kiosk.control_has_text(main, MAIN_TITLE, standby_edit(2)), 5, "slot 2 loaded")
    kiosk.click_control(main, MAIN_TITLE, standby_delete(2))
    wait_until(lambda: not kiosk.control_has_text(main, MAIN_TITLE, standby_edit(2)), 5, "slot 2 emptied")
    assert kiosk.control_has_text(main, MAIN_TITLE, standby_edit(1)), "deleting row 2 emptied row 1"
    kiosk.click_control(main, MAIN_TITLE, START)
    pb = kiosk.find_playback()
    seen = kiosk.wait_colour_sequence(pb, ["red", "yellow", "red"], timeout=30)
    assert "lime" not in seen, "the deleted slot still played: %r" % seen
    kiosk.keys(pb, "Escape")
    end_program(kiosk, kiosk.find_main())
    slot_two = kiosk.config_value("two", "WaitList")
    assert slot_two in ("", None), "the deleted slot was written as %r" % slot_two
    assert (kiosk.config_value("three", "WaitList") or "").endswith("yellow.mpg"), "slot 3 lost"


def test_wait_time_changed_in_the_advanced_dialog_is_written_when_the_program_ends(kiosk):
    kiosk.write_config(wait=("red",), play=("blue",), StartPlay=0, WaitTime=3, PowerOffHour=None)
    kiosk.start()
    main = kiosk.find_main()
    dialog = open_settings(kiosk, main)
    kiosk.shot(dialog, "dialog-131")
    kiosk.click_control(dialog, SETTINGS_TITLE, WAIT_TIME)
    kiosk.keys(dialog, "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
    kiosk.type_text(dialog, "7")
    close_box(kiosk, dialog)
    kiosk.wait_gone(dialog)
    # Closing writes the power-off hour at once; the timings wait for the end of the program.
    wait_until(lambda: kiosk.config_value("PowerOffHour") is not None, 5, "PowerOffHour written on close")
    assert kiosk.config_value("WaitTime") == "3", "WaitTime written before the end: %r" % kiosk.config_value("WaitTime")
    end_program(kiosk, main)
    assert kiosk.config_value("WaitTime") == "7", "WaitTime at the end is %r, not 7" % kiosk.config_value("WaitTime")


def test_start_at_logon_is_added_then_removed_by_the_same_button(kiosk):
    kiosk.write_config(wait=("red",), play=("blue",), StartPlay=0)
    kiosk.start()
    main = kiosk.find_main()
    dialog = open_settings(kiosk, main)
    for expect_entry in (True, False):
        kiosk.click_control(dialog, SETTINGS_TITLE, AUTORUN)
        box = kiosk.find_window("Tips")
        kiosk.shot(box, "autorun-%s" % ("added" if expect_entry else "removed"))
        xclient.request_close(box)
        kiosk.wait_gone(box)
        if expect_entry:
            entry = wait_until(kiosk.autorun_entry, 10, "the start-at-logon entry")
            assert "Orvanta" in entry and '"' in entry, \
                "the entry does not start the program by its quoted path: %r" % entry
        else:
            wait_until(lambda: kiosk.autorun_entry() is None, 10, "the start-at-logon entry to go")
    close_box(kiosk, dialog)
    kiosk.wait_gone(dialog)
