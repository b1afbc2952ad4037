// Compiled only into builds that contain the real forced power-off (ORV_REAL_POWER_OFF=ON):
// a string that tells such a binary apart from outside, without running it.
// scripts/check-no-real-poweroff.sh looks for it before any test starts a program.
extern "C" [[gnu::used]] const char orv_real_power_off_marker[] =
    "ORVANTA-BUILD-CONTAINS-REAL-POWER-OFF";
