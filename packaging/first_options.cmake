# Writes the options of a new game folder (sound, both particle rings; the launcher's file
# format, CR LF line ends) to OPTIONS_FILE when there is no such file yet.
if(NOT EXISTS "${OPTIONS_FILE}" AND NOT IS_SYMLINK "${OPTIONS_FILE}")
  string(ASCII 13 cr)
  file(WRITE "${OPTIONS_FILE}" "SND${cr}\nEF1${cr}\nEF2${cr}\n")
endif()
