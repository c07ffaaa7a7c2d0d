# Copies the table files (*.db) of FROM into TO, and nothing else that the database engine may
# have left beside them: the distribution ships tables only. Such a file that an earlier layout
# copied goes.
file(GLOB _files "${FROM}/*")
foreach(_file IN LISTS _files)
  get_filename_component(_name "${_file}" NAME)
  if(_name MATCHES "\\.db$")
    file(COPY "${_file}" DESTINATION "${TO}")
  else()
    file(REMOVE "${TO}/${_name}")
  endif()
endforeach()
